// The screen's device contexts as the window system asks for them. Drawing
// through such a DC uses the ordinary drawing calls of platform/winapi.h.
#pragma once

#include "platform/winapi.h"

// The screen's device context for a window: drawing goes to the screen at
// `origin` (the window's client-area top-left, in screen pixels), clipped to
// `clip` (screen pixels; the window's visible client area, or a paint region).
HDC CreateWindowDC(POINT origin, RECT clip);
void DestroyWindowDC(HDC dc);  // releases a DC made by CreateWindowDC
