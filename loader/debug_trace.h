#pragma once

#include "platform/winapi.h"

// Formatted debug output (%s wide, %S 8-bit), at most 511 characters a call.
void DebugTrace(LPCWSTR format, ...);
