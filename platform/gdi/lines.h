// Lines drawn with a DC's pen: the one routine behind LineTo and the
// outlines of Polygon and Rectangle.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/state.h"

// Strokes the path through `points` (surface coordinates) with the DC's pen
// and ROP2 mode; with `closed`, back to the first point as well. The last
// point of the path is not drawn, so a closed path draws every vertex once.
// A style's dashes run on across the path's segments, starting at
// `styleStep` when given (which is left where the path ends).
void StrokePath(const DeviceContext& dc, const Surface& surface, const RECT& area, const DevicePoint* points, int count,
                bool closed, int64_t* styleStep = nullptr);

// A one-pixel pen with dashes (PS_DASH to PS_DASHDOTDOT, PS_ALTERNATE,
// PS_USERSTYLE); a wider pen draws solid. Pixel `step` of its path is
// drawn when DashAt says so, else it is a gap; the pattern repeats every
// DashPeriod pixels.
bool IsStyledPen(const PenData& pen);
int64_t DashPeriod(const PenData& pen);
bool DashAt(const PenData& pen, int64_t step);

// The same for a pen wider than a pixel, with its caps and joins
// (wide_pens.cpp).
void StrokeWide(const Surface& surface, const RECT& area, const DevicePoint* points, int count, bool closed,
                const PenData& pen, int rop2);

// The caps of a wide pen on the ends of an open curve: each end is a point
// of the path in pixel-centre coordinates (an even width's shift
// included) and the unit direction pointing away from the path. Pixels
// `drawn` says the curve covered are left, so a ROP2 mode meets each once.
struct WideEnd {
  double x, y;
  double outX, outY;
};
void CapWideEnds(const Surface& surface, const RECT& area, const PenData& pen, int rop2, const WideEnd* ends, int count,
                 const std::function<bool(int64_t, int64_t)>& drawn);

// floor(a / b) for b > 0.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
