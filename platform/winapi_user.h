// Windows, classes, messages, timers, dialogs and the host controls.
#pragma once

#include "platform/winapi_gui_types.h"
