// Bresenham lines. Pixel i of a line along its major axis sits at minor
// offset round(i * minor / major) with ties rounded toward the start, the
// choice the classic incremental loop makes; computing it directly lets a
// line far outside the surface start at the first visible pixel.
#include "platform/gdi/lines.h"

#include <vector>

#include "platform/gdi/raster.h"

namespace {

// A style's pixels along the major axis: bit i of `on` says whether pixel i
// of each period is drawn with the pen (else it is a gap).
struct PenStyleRow {
  int style;
  int period;
  uint32_t on;
};
// clang-format off
constexpr PenStyleRow PenStyles[] = {
    /* 1 PS_DASH       18 on, 6 off             */ {PS_DASH, 24, 0x0003FFFF},
    /* 2 PS_DOT        3 on, 3 off              */ {PS_DOT, 6, 0x00000007},
    /* 3 PS_DASHDOT    9 on, 6 off, 3 on, 6 off */ {PS_DASHDOT, 24, 0x000381FF},
    /* 4 PS_DASHDOTDOT 9, 3, 3, 3, 3, 3         */ {PS_DASHDOTDOT, 24, 0x001C71FF},
};
// clang-format on

struct Ink {
  uint32_t pen;
  int rop2;
  const PenData* styled;  // null for a solid pen
  bool fillGaps;          // an OPAQUE background draws the gaps in its colour
  uint32_t gap;
};

const PenStyleRow* StyleRow(const PenData& pen) {
  for (const PenStyleRow& row : PenStyles) {
    if (row.style == pen.style) return &row;
  }
  return nullptr;
}

// One segment's geometry along its major axis.
struct Segment {
  bool xMajor;
  int64_t major0, minor0;
  int64_t majorStep, minorStep;  // +1 or -1
  int64_t length, rise;          // |major| and |minor| differences
  int64_t Minor(int64_t i) const { return minor0 + minorStep * FloorDiv(2 * i * rise + length - 1, 2 * length); }
};

Segment Measure(DevicePoint a, DevicePoint b) {
  const int64_t dx = b.x - a.x;
  const int64_t dy = b.y - a.y;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  Segment s{};
  s.xMajor = adx >= ady;
  s.major0 = s.xMajor ? a.x : a.y;
  s.minor0 = s.xMajor ? a.y : a.x;
  const int64_t dMajor = s.xMajor ? dx : dy;
  const int64_t dMinor = s.xMajor ? dy : dx;
  s.majorStep = dMajor < 0 ? -1 : 1;
  s.minorStep = dMinor < 0 ? -1 : 1;
  s.length = s.xMajor ? adx : ady;
  s.rise = s.xMajor ? ady : adx;
  return s;
}

// The steps i in [first, last) whose major coordinate lies in [low, high).
void StepRange(const Segment& s, int64_t low, int64_t high, int64_t& first, int64_t& last) {
  if (s.majorStep > 0) {
    first = low - s.major0;
    last = high - s.major0;
  } else {
    first = s.major0 - high + 1;
    last = s.major0 - low + 1;
  }
}

void DrawThin(const Surface& surface, const RECT& area, DevicePoint a, DevicePoint b, const Ink& ink,
              int64_t& styleStep) {
  const Segment s = Measure(a, b);
  if (s.length == 0) return;
  int64_t first = 0;
  int64_t last = 0;
  StepRange(s, s.xMajor ? area.left : area.top, s.xMajor ? area.right : area.bottom, first, last);
  if (first < 0) first = 0;
  if (last > s.length) last = s.length;
  for (int64_t i = first; i < last; ++i) {
    const int64_t major = s.major0 + s.majorStep * i;
    const int64_t minor = s.Minor(i);
    uint32_t pixel = ink.pen;
    if (ink.styled != nullptr && !DashAt(*ink.styled, styleStep + i)) {
      if (!ink.fillGaps) continue;
      pixel = ink.gap;
    }
    PlotPixel(surface, area, s.xMajor ? major : minor, s.xMajor ? minor : major, pixel, ink.rop2);
  }
  if (ink.styled != nullptr) styleStep = (styleStep + s.length) % DashPeriod(*ink.styled);
}

}  // namespace

bool IsStyledPen(const PenData& pen) {
  return pen.width == 1 && pen.style != PS_NULL && (!pen.dashes.empty() || StyleRow(pen) != nullptr);
}

int64_t DashPeriod(const PenData& pen) {
  if (!pen.dashes.empty()) return static_cast<int64_t>(pen.dashes.size());
  const PenStyleRow* row = StyleRow(pen);
  return row == nullptr ? 1 : row->period;
}

bool DashAt(const PenData& pen, int64_t step) {
  const int64_t phase = step % DashPeriod(pen);
  if (!pen.dashes.empty()) return pen.dashes[static_cast<size_t>(phase)] != 0;
  const PenStyleRow* row = StyleRow(pen);
  return row == nullptr || (row->on >> phase & 1) != 0;
}

void StrokePath(const DeviceContext& dc, const Surface& surface, const RECT& area, const DevicePoint* points, int count,
                bool closed, int64_t* styleStep) {
  const PenData& pen = SelectedPen(dc);
  if (pen.style == PS_NULL || count < 2 || area.left >= area.right || area.top >= area.bottom) return;
  if (pen.width > 1) {
    StrokeWide(surface, area, points, count, closed, pen, dc.rop2);
    return;
  }
  const Ink ink{pen.pixel, dc.rop2, IsStyledPen(pen) ? &pen : nullptr, dc.bkMode == OPAQUE, PixelFromColor(dc.bkColor)};
  int64_t step = styleStep != nullptr ? *styleStep : 0;
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) DrawThin(surface, area, points[i], points[(i + 1) % count], ink, step);
  if (styleStep != nullptr) *styleStep = step;
}
