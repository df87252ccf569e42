// Lines drawn with a DC's pen: the one routine behind LineTo and the
// outlines of Polygon and Rectangle.
#pragma once

#include "platform/gdi/state.h"

// Strokes the path through `points` (surface coordinates) with the DC's pen
// and ROP2 mode; with `closed`, back to the first point as well. The last
// point of the path is not drawn, so a closed path draws every vertex once.
// A style's dashes run on across the path's segments.
void StrokePath(const DeviceContext& dc, const Surface& surface, const RECT& area, const DevicePoint* points, int count,
                bool closed);

// The same for a pen wider than a pixel, with its caps and joins
// (wide_pens.cpp).
void StrokeWide(const Surface& surface, const RECT& area, const DevicePoint* points, int count, bool closed,
                const PenData& pen, int rop2);

// floor(a / b) for b > 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
