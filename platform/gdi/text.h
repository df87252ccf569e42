// Text runs on a surface: shared by ExtTextOutW and DrawTextW.
#pragma once

#include "platform/gdi/font_faces.h"
#include "platform/gdi/state.h"

// The advance of the first `count` characters, or the sum of `dx` when
// given.
int64_t TextWidth(const ResolvedFont& font, const WCHAR* text, int count, const int* dx);

// Draws the characters with their cells' top-left corner at (left, top) on
// the surface, in the DC's text colour, clipped to `area`. With `opaque`
// the cells are filled with the DC's background colour first. Underline and
// strike-out lines follow the font.
void DrawTextRun(const DeviceContext& dc, const Surface& surface, const RECT& area, const ResolvedFont& font,
                 int64_t left, int64_t top, const WCHAR* text, int count, const int* dx, bool opaque);

// The part of `area` inside the logical rectangle `rect` of the DC.
RECT IntersectLogical(const DeviceContext& dc, const RECT& area, const RECT& rect);
