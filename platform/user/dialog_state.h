// The dialog manager's record of a dialog, shared by its files.
#pragma once

#include "platform/user/window_tree.h"

// The state of a window of the dialog class, or null for any other window.
DialogState* DialogStateOf(HWND window);
