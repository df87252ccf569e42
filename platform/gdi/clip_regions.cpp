// Rectangular regions, the clip region of a DC and its saved states.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gdi/clip_pieces.h"

namespace {

RECT Ordered(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto clamp = [](int64_t v) { return static_cast<LONG>(ClampCoordinate(v)); };
  return RECT{clamp(std::min(left, right)), clamp(std::min(top, bottom)), clamp(std::max(left, right)),
              clamp(std::max(top, bottom))};
}

// The clip a DC draws with, from what the window system allows and the
// clip region.
void UpdateClip(DeviceContext& dc) {
  dc.clipPieces.clear();
  if (!dc.clipRegion) {
    dc.clip = dc.systemClip;
    return;
  }
  RectList pieces = dc.regionClip;
  IntersectPieces(pieces, dc.systemClip);
  Coalesce(pieces);
  dc.clip = BoundsOf(pieces);
  if (pieces.size() > 1) dc.clipPieces = std::move(pieces);
}

int ClipKind(const DeviceContext& dc) {
  if (IsEmptyRect(dc.clip)) return NULLREGION;
  return dc.clipPieces.empty() ? SIMPLEREGION : COMPLEXREGION;
}

RECT Shifted(const RECT& r, int64_t dx, int64_t dy) {
  return RECT{static_cast<LONG>(r.left + dx), static_cast<LONG>(r.top + dy), static_cast<LONG>(r.right + dx),
              static_cast<LONG>(r.bottom + dy)};
}

// A rectangle in logical units, on the DC's surface.
RECT DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  const DevicePoint a = ToDevice(dc, left, top);
  const DevicePoint b = ToDevice(dc, right, bottom);
  return Ordered(a.x, a.y, b.x, b.y);
}

void CountSelections(const DeviceContext& state, int by) {
  for (HGDIOBJ object : {state.pen, state.brush, state.font, state.bitmap}) {
    if (object != nullptr) FindObject(object)->selections += by;
  }
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  GdiObject region{};
  region.kind = GdiKind::Region;
  region.region = Ordered(left, top, right, bottom);
  if (IsEmptyRect(region.region)) region.region = RECT{0, 0, 0, 0};
  return AddNewObject(std::move(region));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  GdiObject* found = FindObjectOfKind(region, GdiKind::Region);
  if (found == nullptr) return FALSE;
  found->region = Ordered(left, top, right, bottom);
  if (IsEmptyRect(found->region)) found->region = RECT{0, 0, 0, 0};
  return TRUE;
}

int GetRgnBox(HRGN region, RECT* rect) {
  GdiObject* found = FindObjectOfKind(region, GdiKind::Region);
  if (found == nullptr || rect == nullptr) return RGN_ERROR;
  *rect = found->region;
  return IsEmptyRect(found->region) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC dc, HRGN region) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return RGN_ERROR;
  if (region == nullptr) {
    found->clipRegion = false;
  } else {
    GdiObject* chosen = FindObjectOfKind(region, GdiKind::Region);
    if (chosen == nullptr) return RGN_ERROR;
    // Device units: the surface's, moved to the DC's origin.
    found->regionClip.clear();
    if (!IsEmptyRect(chosen->region)) {
      found->regionClip.push_back(Shifted(chosen->region, found->origin.x, found->origin.y));
    }
    found->clipRegion = true;
  }
  UpdateClip(*found);
  return ClipKind(*found);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return RGN_ERROR;
  const RECT narrowed = DeviceRect(*found, left, top, right, bottom);
  if (found->clipRegion) {
    IntersectPieces(found->regionClip, narrowed);
  } else {
    found->regionClip.assign(1, narrowed);
  }
  found->clipRegion = true;
  UpdateClip(*found);
  return ClipKind(*found);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return RGN_ERROR;
  // Without a clip region the whole of what the DC may draw on is cut.
  if (!found->clipRegion) found->regionClip.assign(1, found->systemClip);
  found->clipRegion = true;
  SubtractRect(found->regionClip, DeviceRect(*found, left, top, right, bottom));
  UpdateClip(*found);
  return ClipKind(*found);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return RGN_ERROR;
  if (found->clipRegion) OffsetPieces(found->regionClip, dx, dy);
  UpdateClip(*found);
  return ClipKind(*found);
}

int GetClipBox(HDC dc, RECT* rect) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr || rect == nullptr) return RGN_ERROR;
  // A memory DC's clip is its bitmap.
  const Surface surface = SurfaceOf(*found);
  RectList pieces = found->clipPieces;
  if (pieces.empty()) pieces.assign(1, found->clip);
  IntersectPieces(pieces, DrawableArea(*found, surface));
  Coalesce(pieces);
  const RECT bounds = BoundsOf(pieces);
  *rect = pieces.empty() ? RECT{0, 0, 0, 0} : Shifted(bounds, -int64_t{found->origin.x}, -int64_t{found->origin.y});
  return KindOfPieces(pieces);
}

int SaveDC(HDC dc) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  DeviceContext state = *found;
  state.saved.clear();
  CountSelections(state, 1);
  found->saved.push_back(std::move(state));
  return static_cast<int>(found->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  const int64_t count = static_cast<int64_t>(found->saved.size());
  const int64_t level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext state = std::move(found->saved[static_cast<size_t>(level - 1)]);
  for (int64_t i = level; i < count; ++i) CountSelections(found->saved[static_cast<size_t>(i)], -1);
  std::vector<DeviceContext> earlier(std::make_move_iterator(found->saved.begin()),
                                     std::make_move_iterator(found->saved.begin() + (level - 1)));
  // The state's own count moves to the selection it becomes.
  CountSelections(*found, -1);
  if (found->bitmap != nullptr && found->bitmap != state.bitmap) {
    GdiObject* old = FindObject(found->bitmap);
    if (!old->stock) old->bitmap.selectedInto = nullptr;
  }
  if (state.bitmap != nullptr) {
    GdiObject* restored = FindObject(state.bitmap);
    if (!restored->stock) restored->bitmap.selectedInto = dc;
  }
  // The window system's clip and the DC's place stay what they are now.
  state.systemClip = found->systemClip;
  state.origin = found->origin;
  *found = std::move(state);
  found->saved = std::move(earlier);
  UpdateClip(*found);
  return TRUE;
}
