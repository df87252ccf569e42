// Ellipses, rounded rectangles, arcs, pies and chords. Every one is a
// rounded box: rows of pixels whose centres lie inside the ellipse inscribed
// in its corner box, computed exactly in integers so that both hosts draw
// the same pixels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/lines.h"
#include "platform/gdi/raster.h"

namespace {

// 128-bit products: the sizes have 28 bits, so squares of their products
// need more than 64.
struct Wide {
  uint64_t high;
  uint64_t low;
};
Wide Multiply(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return Wide{p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}
bool AtMost(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low <= b.low); }

// A box [left, right) x [top, bottom) whose corners are quarters of the
// ellipse inscribed in a cornerWidth x cornerHeight box.
struct Oval {
  int64_t left, top, right, bottom;
  int64_t cornerWidth, cornerHeight;
};

// Whether the pixel column x (0-based in a box `size` wide, doubled offset
// from the centre X = 2x + 1 - size) of a row with doubled offset Y lies in
// the ellipse inscribed in size x height: X^2 B^2 <= A^2 (B^2 - Y^2).
bool InEllipse(int64_t size, int64_t height, int64_t x, int64_t y) {
  const int64_t dx = 2 * x + 1 - size;
  const int64_t dy = 2 * y + 1 - height;
  const uint64_t adx = static_cast<uint64_t>(dx < 0 ? -dx : dx);
  const uint64_t a = static_cast<uint64_t>(size), b = static_cast<uint64_t>(height);
  const uint64_t q = b * b - static_cast<uint64_t>(dy * dy);
  return AtMost(Multiply(adx * b, adx * b), Multiply(a * a, q));
}

// The first column of row y (0-based) of the ellipse inscribed in w x h, or
// w / 2 rounded up when the row is empty.
int64_t EllipseRowStart(int64_t w, int64_t h, int64_t y) {
  const int64_t middle = (w - 1) / 2;  // a column nearest the centre
  if (!InEllipse(w, h, middle, y)) return (w + 1) / 2;
  // A guess from doubles, then exact steps to the first column inside.
  const double fy = (2.0 * static_cast<double>(y) + 1 - static_cast<double>(h)) / static_cast<double>(h);
  const double half = static_cast<double>(w) * std::sqrt(std::max(0.0, 1 - fy * fy)) / 2;
  int64_t x = std::clamp<int64_t>(static_cast<int64_t>(static_cast<double>(w) / 2 - half), 0, middle);
  while (x > 0 && InEllipse(w, h, x - 1, y)) --x;
  while (!InEllipse(w, h, x, y)) ++x;
  return x;
}

// The pixels of row y: [x0, x1), false when there are none.
bool OvalRow(const Oval& o, int64_t y, int64_t& x0, int64_t& x1) {
  const int64_t w = o.right - o.left, h = o.bottom - o.top;
  if (w <= 0 || h <= 0 || y < o.top || y >= o.bottom) return false;
  const int64_t cw = std::min(o.cornerWidth, w), ch = std::min(o.cornerHeight, h);
  x0 = o.left;
  x1 = o.right;
  if (cw <= 0 || ch <= 0) return true;
  // The corner ellipse's top half belongs to the top rows, its bottom half
  // to the bottom rows; the rows between are as wide as the box.
  const int64_t row = y - o.top;
  int64_t cornerRow = -1;
  if (row < (ch + 1) / 2) {
    cornerRow = row;
  } else if (row >= h - ch / 2) {
    cornerRow = row - (h - ch);
  }
  if (cornerRow < 0) return true;
  const int64_t inset = EllipseRowStart(cw, ch, cornerRow);
  x0 = o.left + inset;
  x1 = o.right - inset;
  return x0 < x1;
}

Oval Inset(const Oval& o, int64_t by) {
  return Oval{o.left + by, o.top + by, o.right - by, o.bottom - by, o.cornerWidth - 2 * by, o.cornerHeight - 2 * by};
}

enum class Curve : uint8_t { Closed, Arc, Pie, Chord };

struct Direction {
  int64_t x, y;  // doubled, y up
};

// Whether d lies in the counterclockwise sweep from s to e.
bool InSweep(Direction s, Direction e, Direction d) {
  auto cross = [](Direction a, Direction b) { return a.x * b.y - a.y * b.x; };
  if (d.x == 0 && d.y == 0) return true;
  const int64_t turn = cross(s, e);
  if (turn == 0 && s.x * e.x + s.y * e.y > 0) return true;  // the same ray: all the way round
  if (turn > 0) return cross(s, d) >= 0 && cross(d, e) >= 0;
  return !(cross(e, d) > 0 && cross(d, s) > 0);
}

// A styled pen's dashes run along the curve, counterclockwise from
// `start` (doubled offsets from the centre, y up), so the ring's pixels are
// put in that order: by their angle from `start`, then nearest first.
void OrderAlongCurve(std::vector<DevicePoint>& pixels, Direction start, int64_t sumX, int64_t sumY) {
  if (start.x == 0 && start.y == 0) start = Direction{1, 0};
  auto rank = [&](Direction d) {
    const int64_t cross = start.x * d.y - start.y * d.x, dot = start.x * d.x + start.y * d.y;
    if (cross == 0) return dot >= 0 ? 0 : 2;
    return cross > 0 ? 1 : 3;
  };
  auto direction = [&](DevicePoint p) { return Direction{2 * p.x + 1 - sumX, sumY - 2 * p.y - 1}; };
  std::sort(pixels.begin(), pixels.end(), [&](DevicePoint p, DevicePoint q) {
    const Direction a = direction(p), b = direction(q);
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    const int64_t turn = a.x * b.y - a.y * b.x;
    if (turn != 0) return turn > 0;
    const int64_t da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
    if (da != db) return da < db;
    return p.y != q.y ? p.y < q.y : p.x < q.x;
  });
}

struct CurveCall {
  HDC dc;
  int left, top, right, bottom;
  bool rounded;  // RoundRect's corners; else the corner box is the whole box
  int cornerWidth, cornerHeight;
  Curve curve;
  int xStart, yStart, xEnd, yEnd;
};

// Where the ray from the centre through the radial point leaves the
// ellipse, in surface coordinates, and the pixel there (inside the box).
struct EndPoint {
  double x, y;
  DevicePoint pixel;
};
EndPoint EndOf(const Oval& o, DevicePoint radial) {
  const double cx = static_cast<double>(o.left + o.right) / 2, cy = static_cast<double>(o.top + o.bottom) / 2;
  const double a = static_cast<double>(o.right - o.left) / 2, b = static_cast<double>(o.bottom - o.top) / 2;
  double dx = static_cast<double>(radial.x) - cx, dy = static_cast<double>(radial.y) - cy;
  if (dx == 0 && dy == 0) dx = 1;
  const double t = 1 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
  EndPoint end{cx + t * dx, cy + t * dy, {}};
  end.pixel.x = std::clamp<int64_t>(static_cast<int64_t>(std::floor(end.x)), o.left, o.right - 1);
  end.pixel.y = std::clamp<int64_t>(static_cast<int64_t>(std::floor(end.y)), o.top, o.bottom - 1);
  return end;
}

// A wide pen's caps on an arc's two ends. The path runs through the
// centres of the box's outermost pixels; the arc goes counterclockwise, so
// its start's cap points back along it and its end's forward.
void CapArc(const DeviceContext& dc, const Surface& surface, const RECT& area, const Oval& box, DevicePoint radialStart,
            DevicePoint radialEnd, const PenData& pen, const std::function<bool(int64_t, int64_t)>& drawn) {
  const double shift = pen.width % 2 == 0 ? 0.5 : 0;
  const double a = static_cast<double>(box.right - 1 - box.left) / 2;
  const double b = static_cast<double>(box.bottom - 1 - box.top) / 2;
  if (a <= 0 || b <= 0) return;
  const double cx = static_cast<double>(box.left) + a - shift, cy = static_cast<double>(box.top) + b - shift;
  auto endAt = [&](DevicePoint radial, double sense) {
    double dx = static_cast<double>(radial.x) - shift - cx, dy = static_cast<double>(radial.y) - shift - cy;
    if (dx == 0 && dy == 0) dx = 1;
    const double t = 1 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
    const double ux = t * dx, uy = t * dy;
    // Counterclockwise on the screen, y down: along (a^2 uy, -b^2 ux).
    const double tx = a * a * uy, ty = -b * b * ux, length = std::sqrt(tx * tx + ty * ty);
    return WideEnd{cx + ux, cy + uy, sense * tx / length, sense * ty / length};
  };
  const WideEnd ends[2] = {endAt(radialStart, -1), endAt(radialEnd, 1)};
  CapWideEnds(surface, area, pen, dc.rop2, ends, 2, drawn);
}

BOOL DrawCurve(const CurveCall& call) {
  DeviceContext* found = FindDc(call.dc);
  if (found == nullptr) return FALSE;
  const DevicePoint a = ToDevice(*found, std::min(call.left, call.right), std::min(call.top, call.bottom));
  const DevicePoint b = ToDevice(*found, std::max(call.left, call.right), std::max(call.top, call.bottom));
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT area = DrawableArea(*found, surface);
  const PenData& pen = SelectedPen(*found);
  const BrushData& brush = SelectedBrush(*found);
  std::vector<uint32_t> tile;
  const Paint paint = RealizeBrush(*found, brush, tile);
  const bool hasPen = pen.style != PS_NULL;
  const bool filled = !brush.hollow && call.curve != Curve::Arc;
  const int rop2 = found->rop2;

  Oval outer{a.x, a.y, b.x, b.y, b.x - a.x, b.y - a.y};
  if (call.rounded) {
    outer.cornerWidth = std::abs(int64_t{call.cornerWidth});
    outer.cornerHeight = std::abs(int64_t{call.cornerHeight});
  }
  // Without a pen the fill leaves out the right and bottom edges, as
  // Rectangle's does.
  if (!hasPen) outer = Oval{a.x, a.y, b.x - 1, b.y - 1, outer.cornerWidth - 1, outer.cornerHeight - 1};
  // The radii and the chord end where the path does.
  const Oval path = outer;
  // A wide pen is centred on the path, half its width outside (the extra
  // pixel of an even width above and left); PS_INSIDEFRAME keeps it inside.
  if (hasPen && pen.width > 1 && pen.style != PS_INSIDEFRAME) {
    const int64_t before = pen.width / 2, after = (pen.width - 1) / 2;
    outer = Oval{a.x - before, a.y - before, b.x + after, b.y + after, outer.cornerWidth + before + after,
                 outer.cornerHeight + before + after};
  }
  const Oval inner = hasPen ? Inset(outer, pen.width) : outer;

  const bool swept = call.curve != Curve::Closed;
  const DevicePoint radialStart = ToDevice(*found, call.xStart, call.yStart);
  const DevicePoint radialEnd = ToDevice(*found, call.xEnd, call.yEnd);
  const int64_t sumX = path.left + path.right, sumY = path.top + path.bottom;
  const Direction s{2 * radialStart.x - sumX, sumY - 2 * radialStart.y};
  const Direction e{2 * radialEnd.x - sumX, sumY - 2 * radialEnd.y};
  const EndPoint first = EndOf(path, radialStart);
  const EndPoint last = EndOf(path, radialEnd);
  // A chord keeps the side of the line from its first end to its last that
  // the arc runs on: the right-hand side, y up.
  auto inChord = [&](int64_t x, int64_t y) {
    const double ex = last.x - first.x, ey = first.y - last.y;
    const double px = static_cast<double>(x) + 0.5 - first.x, py = first.y - (static_cast<double>(y) + 0.5);
    return ex * py - ey * px <= 0;
  };
  auto keep = [&](int64_t x, int64_t y, bool ring) {
    if (!swept) return true;
    if (call.curve == Curve::Chord && !ring) return inChord(x, y);
    return InSweep(s, e, Direction{2 * x + 1 - sumX, sumY - 2 * y - 1});
  };
  // A styled pen's ring is collected, then drawn in the order of its path.
  const bool styled = hasPen && IsStyledPen(pen);
  std::vector<DevicePoint> ringPixels;
  auto span = [&](int64_t y, int64_t x0, int64_t x1, bool ring) {
    x0 = std::max<int64_t>(x0, area.left);
    x1 = std::min<int64_t>(x1, area.right);
    if (ring && styled) {
      for (int64_t x = x0; x < x1; ++x) {
        if (keep(x, y, true)) ringPixels.push_back(DevicePoint{x, y});
      }
      return;
    }
    if (!swept) {
      if (ring) FillSpan(surface, area, y, x0, x1, pen.pixel, rop2);
      if (!ring) FillSpanPaint(surface, area, y, x0, x1, paint, rop2);
      return;
    }
    for (int64_t x = x0; x < x1; ++x) {
      if (!keep(x, y, ring)) continue;
      if (ring) PlotPixel(surface, area, x, y, pen.pixel, rop2);
      if (!ring) FillSpanPaint(surface, area, y, x, x + 1, paint, rop2);
    }
  };

  const int64_t top = std::max<int64_t>(outer.top, area.top), bottom = std::min<int64_t>(outer.bottom, area.bottom);
  for (int64_t y = top; y < bottom; ++y) {
    int64_t o0 = 0, o1 = 0, i0 = 0, i1 = 0;
    if (!OvalRow(outer, y, o0, o1)) continue;
    const bool hasInner = OvalRow(inner, y, i0, i1);
    if (!hasPen) {
      if (filled) span(y, o0, o1, false);
      continue;
    }
    if (!hasInner) {
      span(y, o0, o1, true);
      continue;
    }
    span(y, o0, i0, true);
    if (filled) span(y, i0, i1, false);
    span(y, i1, o1, true);
  }
  int64_t styleStep = 0;
  if (styled) {
    OrderAlongCurve(ringPixels, swept ? s : Direction{1, 0}, sumX, sumY);
    const uint32_t gap = PixelFromColor(found->bkColor);
    for (const DevicePoint& p : ringPixels) {
      if (DashAt(pen, styleStep)) {
        PlotPixel(surface, area, p.x, p.y, pen.pixel, rop2);
      } else if (found->bkMode == OPAQUE) {
        PlotPixel(surface, area, p.x, p.y, gap, rop2);
      }
      styleStep = (styleStep + 1) % DashPeriod(pen);
    }
  }
  if (hasPen && pen.width > 1 && pen.style != PS_INSIDEFRAME && call.curve == Curve::Arc) {
    auto inRing = [&](int64_t x, int64_t y) {
      int64_t o0 = 0, o1 = 0, i0 = 0, i1 = 0;
      if (!OvalRow(outer, y, o0, o1) || x < o0 || x >= o1) return false;
      if (OvalRow(inner, y, i0, i1) && x >= i0 && x < i1) return false;
      return keep(x, y, true);
    };
    CapArc(*found, surface, area, path, radialStart, radialEnd, pen, inRing);
  }
  if (!hasPen || (call.curve != Curve::Pie && call.curve != Curve::Chord)) return TRUE;
  // The lines run from the arc's first end through the centre to its last;
  // a style's dashes go on from the arc's.
  if (call.curve == Curve::Pie) {
    const DevicePoint centre{FloorDiv(path.left + path.right - 1, 2), FloorDiv(path.top + path.bottom - 1, 2)};
    const DevicePoint radii[3] = {first.pixel, centre, last.pixel};
    StrokePath(*found, surface, area, radii, 3, false, &styleStep);
  } else {
    const DevicePoint line[2] = {first.pixel, last.pixel};
    StrokePath(*found, surface, area, line, 2, false, &styleStep);
  }
  return TRUE;
}

}  // namespace

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawCurve(CurveCall{dc, left, top, right, bottom, false, 0, 0, Curve::Closed, 0, 0, 0, 0});
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return DrawCurve(CurveCall{dc, left, top, right, bottom, true, width, height, Curve::Closed, 0, 0, 0, 0});
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawCurve(CurveCall{dc, left, top, right, bottom, false, 0, 0, Curve::Arc, xStart, yStart, xEnd, yEnd});
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawCurve(CurveCall{dc, left, top, right, bottom, false, 0, 0, Curve::Pie, xStart, yStart, xEnd, yEnd});
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  return DrawCurve(CurveCall{dc, left, top, right, bottom, false, 0, 0, Curve::Chord, xStart, yStart, xEnd, yEnd});
}
