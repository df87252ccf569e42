// Windows, classes, messages, timers, dialogs and the host controls.
// A part of platform/winapi.h: include that header, not this one.
#pragma once

#include "platform/winapi_gui_types.h"
