// Rectangular regions, the clip region of a DC and its saved states.
#include <algorithm>
#include <utility>

#include "platform/gdi/state.h"

namespace {

RECT Ordered(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto clamp = [](int64_t v) { return static_cast<LONG>(ClampCoordinate(v)); };
  return RECT{clamp(std::min(left, right)), clamp(std::min(top, bottom)), clamp(std::max(left, right)),
              clamp(std::max(top, bottom))};
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

int KindOf(const RECT& r) { return IsEmpty(r) ? NULLREGION : SIMPLEREGION; }

// The clip a DC draws with, from what the window system allows and the
// clip region.
void UpdateClip(DeviceContext& dc) { dc.clip = dc.clipRegion ? Intersect(dc.systemClip, dc.regionClip) : dc.systemClip; }

RECT Shifted(const RECT& r, int64_t dx, int64_t dy) {
  return RECT{static_cast<LONG>(r.left + dx), static_cast<LONG>(r.top + dy), static_cast<LONG>(r.right + dx),
              static_cast<LONG>(r.bottom + dy)};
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
  if (IsEmpty(region.region)) region.region = RECT{0, 0, 0, 0};
  return AddNewObject(std::move(region));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  GdiObject* found = FindObjectOfKind(region, GdiKind::Region);
  if (found == nullptr) return FALSE;
  found->region = Ordered(left, top, right, bottom);
  if (IsEmpty(found->region)) found->region = RECT{0, 0, 0, 0};
  return TRUE;
}

int GetRgnBox(HRGN region, RECT* rect) {
  GdiObject* found = FindObjectOfKind(region, GdiKind::Region);
  if (found == nullptr || rect == nullptr) return RGN_ERROR;
  *rect = found->region;
  return KindOf(found->region);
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
    found->regionClip = Shifted(chosen->region, found->origin.x, found->origin.y);
    found->clipRegion = true;
  }
  UpdateClip(*found);
  return KindOf(found->clip);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return RGN_ERROR;
  const DevicePoint a = ToDevice(*found, left, top);
  const DevicePoint b = ToDevice(*found, right, bottom);
  const RECT narrowed = Ordered(a.x, a.y, b.x, b.y);
  found->regionClip = found->clipRegion ? Intersect(found->regionClip, narrowed) : narrowed;
  found->clipRegion = true;
  UpdateClip(*found);
  return KindOf(found->clip);
}

int GetClipBox(HDC dc, RECT* rect) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr || rect == nullptr) return RGN_ERROR;
  // A memory DC's clip is its bitmap.
  const Surface surface = SurfaceOf(*found);
  const RECT area = DrawableArea(*found, surface);
  *rect = IsEmpty(area) ? RECT{0, 0, 0, 0} : Shifted(area, -int64_t{found->origin.x}, -int64_t{found->origin.y});
  return KindOf(area);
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
