// Lists of disjoint rectangles: the clip of a DC once a rectangle has been
// cut out of it.
#include "platform/gdi/clip_pieces.h"

#include <algorithm>

bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmptyRect(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT BoundsOf(const RectList& pieces) {
  if (pieces.empty()) return RECT{0, 0, 0, 0};
  RECT bounds = pieces.front();
  for (const RECT& r : pieces) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  return bounds;
}

void SubtractRect(RectList& pieces, const RECT& cut) {
  RectList out;
  for (const RECT& r : pieces) {
    const RECT common = IntersectRects(r, cut);
    if (IsEmptyRect(common)) {
      out.push_back(r);
      continue;
    }
    // Bands above and below the cut, then what is left and right of it.
    const RECT parts[] = {{r.left, r.top, r.right, common.top},
                          {r.left, common.bottom, r.right, r.bottom},
                          {r.left, common.top, common.left, common.bottom},
                          {common.right, common.top, r.right, common.bottom}};
    for (const RECT& part : parts) {
      if (!IsEmptyRect(part)) out.push_back(part);
    }
  }
  pieces = std::move(out);
}

void IntersectPieces(RectList& pieces, const RECT& with) {
  RectList out;
  for (const RECT& r : pieces) {
    const RECT common = IntersectRects(r, with);
    if (!IsEmptyRect(common)) out.push_back(common);
  }
  pieces = std::move(out);
}

void OffsetPieces(RectList& pieces, int64_t dx, int64_t dy) {
  for (RECT& r : pieces) {
    r = RECT{static_cast<LONG>(ClampCoordinate(r.left + dx)), static_cast<LONG>(ClampCoordinate(r.top + dy)),
             static_cast<LONG>(ClampCoordinate(r.right + dx)), static_cast<LONG>(ClampCoordinate(r.bottom + dy))};
  }
  std::erase_if(pieces, IsEmptyRect);
}

void Coalesce(RectList& pieces) {
  // A piece that grows meets every other again, so no two that could join
  // are left, at a cost of one scan per join rather than a fresh start.
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t j = 0; j < pieces.size(); ++j) {
      if (j == i) continue;
      RECT& a = pieces[i];
      const RECT& b = pieces[j];
      const bool columns = a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top);
      const bool rows = a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left);
      if (!columns && !rows) continue;
      a = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
      if (j < i) --i;
      j = static_cast<size_t>(-1);
    }
  }
}

int KindOfPieces(const RectList& pieces) {
  return pieces.empty() ? NULLREGION : pieces.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool InClip(const DeviceContext& dc, int64_t x, int64_t y) {
  auto inside = [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  if (!inside(dc.clip)) return false;
  return dc.clipPieces.empty() || std::any_of(dc.clipPieces.begin(), dc.clipPieces.end(), inside);
}

ClipKeeper::ClipKeeper(const DeviceContext& dc, const Surface& drawn) : surface(drawn) {
  if (dc.clipPieces.empty()) return;
  const RECT box = DrawableArea(dc, surface);
  if (IsEmptyRect(box)) return;
  outside = {box};
  for (const RECT& piece : dc.clipPieces) SubtractRect(outside, piece);
  for (const RECT& r : outside) {
    for (int64_t y = r.top; y < r.bottom; ++y) {
      const uint32_t* row = surface.Row(y);
      saved.insert(saved.end(), row + r.left, row + r.right);
    }
  }
}

ClipKeeper::~ClipKeeper() {
  size_t next = 0;
  for (const RECT& r : outside) {
    for (int64_t y = r.top; y < r.bottom; ++y) {
      std::copy(saved.begin() + static_cast<std::ptrdiff_t>(next),
                saved.begin() + static_cast<std::ptrdiff_t>(next + (r.right - r.left)), surface.Row(y) + r.left);
      next += static_cast<size_t>(r.right - r.left);
    }
  }
}
