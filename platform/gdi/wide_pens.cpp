// Geometric pens wider than a pixel: each segment is a band the pen's width
// across, its ends capped (round, square or flat) and its corners joined
// (round, bevelled or mitred up to the miter limit). A pixel is drawn when
// its centre lies inside; one exactly on an edge is drawn when the shape
// lies right of or below it, as polygon fills decide, so that shapes which
// share an edge never overlap. Even widths have their extra row above and
// their extra column left of the path. Pixels are collected first, so that
// a ROP2 mode meets each one once; doubles suffice, since the points are
// integers or halves and the arithmetic is the same on every host.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/gdi/lines.h"
#include "platform/gdi/raster.h"

namespace {

// Windows' default ratio of a miter's length to the pen's width.
constexpr double MiterLimit = 10;

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

struct Coverage {
  PixelBox box;
  std::vector<uint8_t> marks;
  int64_t Stride() const { return box.right - box.left; }
  // Every pixel of the box of [x0, x1] x [y0, y1] that `inside` takes.
  template <class Inside>
  void Mark(double x0, double y0, double x1, double y1, Inside inside) {
    const int64_t left = std::max<int64_t>(box.left, static_cast<int64_t>(std::floor(x0)));
    const int64_t top = std::max<int64_t>(box.top, static_cast<int64_t>(std::floor(y0)));
    const int64_t right = std::min<int64_t>(box.right, static_cast<int64_t>(std::ceil(x1)) + 1);
    const int64_t bottom = std::min<int64_t>(box.bottom, static_cast<int64_t>(std::ceil(y1)) + 1);
    for (int64_t y = top; y < bottom; ++y) {
      for (int64_t x = left; x < right; ++x) {
        if (inside(Vec{static_cast<double>(x), static_cast<double>(y)})) {
          marks[static_cast<size_t>((y - box.top) * Stride() + (x - box.left))] = 1;
        }
      }
    }
  }
};

// Whether p lies inside the convex polygon, given counterclockwise in
// screen terms (each edge has the inside on its left, y down).
bool InConvex(const Vec* corners, int count, Vec p) {
  for (int i = 0; i < count; ++i) {
    const Vec a = corners[i];
    const Vec edge = corners[(i + 1) % count] - a;
    const double side = Cross(edge, p - a);
    if (side > 0) return false;
    if (side == 0) {
      // On the edge: kept when the inside lies right of it or below it.
      const Vec inward{edge.y, -edge.x};
      if (!(inward.x > 0 || (inward.x == 0 && inward.y > 0))) return false;
    }
  }
  return true;
}

void MarkConvex(Coverage& coverage, const Vec* corners, int count) {
  Vec low = corners[0], high = corners[0];
  for (int i = 1; i < count; ++i) {
    low = Vec{std::min(low.x, corners[i].x), std::min(low.y, corners[i].y)};
    high = Vec{std::max(high.x, corners[i].x), std::max(high.y, corners[i].y)};
  }
  // The corners are given either way round; the test wants one.
  double area = 0;
  for (int i = 0; i < count; ++i) area += Cross(corners[i], corners[(i + 1) % count]);
  std::vector<Vec> ordered(corners, corners + count);
  if (area > 0) std::reverse(ordered.begin(), ordered.end());
  if (area == 0) return;
  coverage.Mark(low.x, low.y, high.x, high.y, [&](Vec p) { return InConvex(ordered.data(), count, p); });
}

void MarkDisc(Coverage& coverage, Vec centre, double radius) {
  coverage.Mark(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, [&](Vec p) {
    const Vec d = p - centre;
    return Dot(d, d) < radius * radius;
  });
}

// The band of one segment, run on by `before` and `after` along it.
void MarkBand(Coverage& coverage, Vec a, Vec b, double half, double before, double after) {
  const Vec d = b - a;
  const double length = std::sqrt(Dot(d, d));
  const Vec along = d * (1 / length);
  const Vec across{-along.y * half, along.x * half};
  const Vec start = a - along * before, end = b + along * after;
  const Vec corners[4] = {start + across, start - across, end - across, end + across};
  MarkConvex(coverage, corners, 4);
}

// The corner at v between a segment arriving along `in` and one leaving
// along `out` (both unit vectors).
void MarkJoin(Coverage& coverage, Vec v, Vec in, Vec out, double half, DWORD join) {
  const double turn = Cross(in, out);
  if (join == PS_JOIN_ROUND) {
    MarkDisc(coverage, v, half);
    return;
  }
  if (turn == 0) return;  // straight on, or back on itself, where only a round join shows
  // The outer side is the one the path turns away from.
  const double side = turn > 0 ? -half : half;
  const Vec o1{-in.y * side, in.x * side};
  const Vec o2{-out.y * side, out.x * side};
  const Vec sum = o1 + o2;
  const double sumSquared = Dot(sum, sum);
  // The miter's tip, where the outer edges meet: its distance from v over
  // half the width is the miter's length over the width.
  if (join == PS_JOIN_MITER && sumSquared > 0 && 2 * half / std::sqrt(sumSquared) <= MiterLimit) {
    const Vec tip = v + sum * (2 * half * half / sumSquared);
    const Vec corners[4] = {v, v + o1, tip, v + o2};
    MarkConvex(coverage, corners, 4);
    return;
  }
  const Vec corners[3] = {v, v + o1, v + o2};
  MarkConvex(coverage, corners, 3);
}

// The band, joins and caps of one path (no repeated points).
void MarkPath(Coverage& coverage, const std::vector<Vec>& path, bool closed, double half, DWORD cap, DWORD join) {
  if (path.size() == 1) {
    // A dash of no length: its caps alone, a dot or a square.
    if (cap == PS_ENDCAP_ROUND) MarkDisc(coverage, path[0], half);
    if (cap == PS_ENDCAP_SQUARE) {
      const Vec corners[4] = {path[0] + Vec{-half, -half}, path[0] + Vec{half, -half}, path[0] + Vec{half, half},
                              path[0] + Vec{-half, half}};
      MarkConvex(coverage, corners, 4);
    }
    return;
  }
  const size_t n = path.size();
  const size_t segments = closed ? n : n - 1;
  auto direction = [&](size_t i) {
    const Vec d = path[(i + 1) % n] - path[i];
    return d * (1 / std::sqrt(Dot(d, d)));
  };
  const double capRun = cap == PS_ENDCAP_SQUARE ? half : 0;
  for (size_t i = 0; i < segments; ++i) {
    const bool first = !closed && i == 0;
    const bool last = !closed && i == segments - 1;
    MarkBand(coverage, path[i], path[(i + 1) % n], half, first ? capRun : 0, last ? capRun : 0);
  }
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    MarkJoin(coverage, path[i], direction((i + n - 1) % n), direction(i), half, join);
  }
  if (!closed && cap == PS_ENDCAP_ROUND) {
    MarkDisc(coverage, path.front(), half);
    MarkDisc(coverage, path.back(), half);
  }
}

// A geometric user style: dash, gap, dash... in logical units along the
// path, each dash a path of its own with the pen's caps and joins.
void MarkDashes(Coverage& coverage, const std::vector<Vec>& path, bool closed, const std::vector<DWORD>& style,
                double half, DWORD cap, DWORD join) {
  size_t entry = 0;
  double left = style[0];
  std::vector<Vec> dash;
  auto on = [&] { return entry % 2 == 0; };
  auto add = [&](Vec at) {
    if (dash.empty() || dash.back().x != at.x || dash.back().y != at.y) dash.push_back(at);
  };
  auto next = [&](Vec at) {
    if (on()) {
      add(at);
      MarkPath(coverage, dash, false, half, cap, join);
      dash.clear();
    }
    entry = (entry + 1) % style.size();
    left = style[entry];
    if (on()) add(at);
  };
  if (on()) add(path[0]);
  while (left == 0 && style.size() > 1) next(path[0]);
  const size_t n = path.size();
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vec a = path[i], b = path[(i + 1) % n];
    const Vec d = b - a;
    const double length = std::sqrt(Dot(d, d));
    double done = 0;
    while (length - done > left) {
      done += left;
      next(a + d * (done / length));
      // Entries of no length end where they start.
      for (size_t guard = 0; left == 0 && guard < style.size(); ++guard) next(a + d * (done / length));
    }
    left -= length - done;
    if (on()) add(b);
  }
  if (on() && !dash.empty()) MarkPath(coverage, dash, false, half, cap, join);
}

}  // namespace

void StrokeWide(const Surface& surface, const RECT& area, const DevicePoint* points, int count, bool closed,
                const PenData& pen, int rop2) {
  const double half = pen.width / 2.0;
  const double shift = pen.width % 2 == 0 ? 0.5 : 0;
  // The path without repeated points, which have no direction.
  std::vector<Vec> path;
  for (int i = 0; i < count; ++i) {
    const Vec p{static_cast<double>(points[i].x) - shift, static_cast<double>(points[i].y) - shift};
    if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
  }
  if (closed && path.size() > 1 && path.front().x == path.back().x && path.front().y == path.back().y) path.pop_back();
  if (path.size() < 2) return;

  const DWORD cap = pen.logStyle & PS_ENDCAP_MASK;
  const DWORD join = pen.logStyle & PS_JOIN_MASK;
  const double reach = (join == PS_JOIN_MITER ? MiterLimit : 1) * pen.width + 2;
  Vec low = path[0], high = path[0];
  for (const Vec& p : path) {
    low = Vec{std::min(low.x, p.x), std::min(low.y, p.y)};
    high = Vec{std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  Coverage coverage;
  coverage.box =
      ClipBox(static_cast<int64_t>(std::floor(low.x - reach)), static_cast<int64_t>(std::floor(low.y - reach)),
              static_cast<int64_t>(std::ceil(high.x + reach)), static_cast<int64_t>(std::ceil(high.y + reach)), area);
  if (coverage.box.Empty()) return;
  coverage.marks.assign(static_cast<size_t>(coverage.Stride() * (coverage.box.bottom - coverage.box.top)), 0);

  if (pen.userStyle.empty()) {
    MarkPath(coverage, path, closed, half, cap, join);
  } else {
    MarkDashes(coverage, path, closed, pen.userStyle, half, cap, join);
  }

  for (int y = coverage.box.top; y < coverage.box.bottom; ++y) {
    for (int x = coverage.box.left; x < coverage.box.right; ++x) {
      if (coverage.marks[static_cast<size_t>((y - coverage.box.top) * coverage.Stride() + (x - coverage.box.left))]) {
        PlotPixel(surface, area, x, y, pen.pixel, rop2);
      }
    }
  }
}

void CapWideEnds(const Surface& surface, const RECT& area, const PenData& pen, int rop2, const WideEnd* ends, int count,
                 const std::function<bool(int64_t, int64_t)>& drawn) {
  const DWORD cap = pen.logStyle & PS_ENDCAP_MASK;
  if (cap == PS_ENDCAP_FLAT || count < 1) return;
  const double half = pen.width / 2.0;
  Vec low{ends[0].x, ends[0].y}, high = low;
  for (int i = 1; i < count; ++i) {
    low = Vec{std::min(low.x, ends[i].x), std::min(low.y, ends[i].y)};
    high = Vec{std::max(high.x, ends[i].x), std::max(high.y, ends[i].y)};
  }
  Coverage coverage;
  const double reach = pen.width + 2;
  coverage.box =
      ClipBox(static_cast<int64_t>(std::floor(low.x - reach)), static_cast<int64_t>(std::floor(low.y - reach)),
              static_cast<int64_t>(std::ceil(high.x + reach)), static_cast<int64_t>(std::ceil(high.y + reach)), area);
  if (coverage.box.Empty()) return;
  coverage.marks.assign(static_cast<size_t>(coverage.Stride() * (coverage.box.bottom - coverage.box.top)), 0);
  for (int i = 0; i < count; ++i) {
    const Vec at{ends[i].x, ends[i].y};
    if (cap == PS_ENDCAP_ROUND) {
      MarkDisc(coverage, at, half);
    } else {
      const Vec out{ends[i].outX, ends[i].outY};
      MarkBand(coverage, at, at + out * half, half, 0, 0);
    }
  }
  for (int y = coverage.box.top; y < coverage.box.bottom; ++y) {
    for (int x = coverage.box.left; x < coverage.box.right; ++x) {
      if (coverage.marks[static_cast<size_t>((y - coverage.box.top) * coverage.Stride() + (x - coverage.box.left))] &&
          !drawn(x, y)) {
        PlotPixel(surface, area, x, y, pen.pixel, rop2);
      }
    }
  }
}
