// RedrawWindow, InvalidateRgn and ValidateRgn over the rectangle update
// areas of window_paint.cpp.
#include <optional>
#include <utility>
#include <vector>

#include "platform/user/window_tree.h"

namespace {

// The region's bounding box, and whether the region is that box.
bool RegionBox(HRGN region, RECT& box, bool& isRectangle) {
  const int kind = GetRgnBox(region, &box);
  if (kind == 0 /* RGN_ERROR */) return false;
  isRectangle = kind != COMPLEXREGION;
  return true;
}

void RedrawOne(HWND window, const RECT* area, UINT flags) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  if (flags & RDW_INVALIDATE) {
    InvalidateRect(window, area, (flags & RDW_ERASE) != 0);
    if ((record = LookUpWindow(window)) != nullptr && (flags & RDW_FRAME)) record->frameDirty = true;
  } else if ((flags & RDW_INTERNALPAINT) && !record->hasUpdate) {
    // A WM_PAINT without an update area: the whole client, not erased.
    InvalidateRect(window, nullptr, FALSE);
  } else if (flags & RDW_VALIDATE) {
    ValidateRect(window, area);
    if ((record = LookUpWindow(window)) != nullptr && (flags & RDW_NOERASE)) record->erase = false;
  }
}

// The window and the children the flags take, parents first, each with the
// area in its own client coordinates (null: all of it).
void Collect(HWND window, const RECT* area, UINT flags, std::vector<std::pair<HWND, std::optional<RECT>>>& out) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  out.emplace_back(window, area != nullptr ? std::optional<RECT>(*area) : std::nullopt);
  const bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(record->style & WS_CLIPCHILDREN));
  if (!children) return;
  const std::vector<HWND> list = record->children;
  for (HWND child : list) {
    if (area == nullptr) {
      Collect(child, nullptr, flags, out);
      continue;
    }
    POINT corners[2] = {{area->left, area->top}, {area->right, area->bottom}};
    MapWindowPoints(window, child, corners, 2);
    const RECT inChild{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    Collect(child, &inChild, flags, out);
  }
}

}  // namespace

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (region == nullptr) return InvalidateRect(window, nullptr, erase);
  RECT box;
  bool isRectangle = false;
  if (!RegionBox(region, box, isRectangle)) return FALSE;
  return InvalidateRect(window, &box, erase);
}

BOOL ValidateRgn(HWND window, HRGN region) {
  if (region == nullptr) return ValidateRect(window, nullptr);
  RECT box;
  bool isRectangle = false;
  if (!RegionBox(region, box, isRectangle)) return FALSE;
  if (!isRectangle) return LookUpWindowOrFail(window) != nullptr;
  return ValidateRect(window, &box);
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  if (window == nullptr) return InvalidateRect(nullptr, nullptr, TRUE);  // the whole screen, as Windows does
  if (LookUpWindowOrFail(window) == nullptr) return FALSE;
  RECT box;
  const RECT* area = rect;
  if (region != nullptr) {
    bool isRectangle = false;
    if (!RegionBox(region, box, isRectangle)) return FALSE;
    // A validation must not take more than the region holds.
    if ((flags & RDW_VALIDATE) && !(flags & RDW_INVALIDATE) && !isRectangle) flags &= ~RDW_VALIDATE;
    area = &box;
  }
  std::vector<std::pair<HWND, std::optional<RECT>>> windows;
  Collect(window, area, flags, windows);
  for (const auto& [each, part] : windows) RedrawOne(each, part ? &*part : nullptr, flags);
  for (const auto& [each, part] : windows) {
    if (flags & RDW_UPDATENOW)
      UpdateWindow(each);
    else if (flags & RDW_ERASENOW)
      GetUpdateRect(each, nullptr, TRUE);
  }
  return TRUE;
}
