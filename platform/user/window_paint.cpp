// Update areas, WM_PAINT and the window DCs. Each window's update area is
// one rectangle. DCs clip to rectangles only, so a window paints over its
// children and the windows above it; whatever it painted over is therefore
// invalidated when it begins to paint, and painting in painting order leaves
// the topmost window on top.
#include <map>

#include "platform/device/display.h"
#include "platform/gdi/device_context.h"
#include "platform/user/menus.h"
#include "platform/user/window_tree.h"

namespace {

std::map<HDC, HWND>& LiveDCs() {
  static std::map<HDC, HWND> dcs;  // null owner: a screen DC
  return dcs;
}

RECT ScreenArea() { return RECT{0, 0, ScreenWidth(), ScreenHeight()}; }

bool HasFrame(const Window& window) {
  const RECT insets = WindowInsets(window);
  return insets.left != 0 || insets.top != 0 || insets.right != 0 || insets.bottom != 0;
}

// Invalidates `area` (screen) in every shown window of `order` from `start`.
void InvalidateFrom(const std::vector<HWND>& order, size_t start, const RECT& area) {
  for (size_t i = start; i < order.size(); ++i) {
    Window* window = LookUpWindow(order[i]);
    if (window == nullptr || !IsShown(*window)) continue;
    if (IsEmptyArea(Intersection(VisibleWindowOnScreen(*window), area))) continue;
    if (HasFrame(*window)) window->frameDirty = true;
    const RECT hit = Intersection(VisibleClientOnScreen(*window), area);
    if (IsEmptyArea(hit)) continue;
    const POINT origin = ClientOriginOnScreen(*window);
    const RECT client = Shifted(hit, -origin.x, -origin.y);
    InvalidateClient(*window, &client, true);
  }
}

// What `window` just painted over on the screen must paint again.
void CoverWindowsAbove(HWND window, const RECT& area) {
  if (IsEmptyArea(area)) return;
  const std::vector<HWND> order = PaintingOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == window) {
      InvalidateFrom(order, i + 1, area);
      return;
    }
  }
}

// The screen outside every window is white, as the framebuffer starts. The
// desktop paints at once: everything above it is invalidated with it.
void PaintDesktop(const RECT& area) {
  HDC dc = CreateWindowDC(POINT{0, 0}, area);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DestroyWindowDC(dc);
}

HDC MakeDC(HWND owner, POINT origin, RECT clip) {
  HDC dc = CreateWindowDC(origin, clip);
  if (dc != nullptr) LiveDCs()[dc] = owner;
  return dc;
}

bool ReleaseLiveDC(HDC dc) {
  auto it = LiveDCs().find(dc);
  if (it == LiveDCs().end()) return false;
  LiveDCs().erase(it);
  DestroyWindowDC(dc);
  return true;
}

// Sends WM_NCPAINT when the frame is due; false when the window went away.
bool PaintFrameIfDirty(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return false;
  if (!record->frameDirty) return true;
  record->frameDirty = false;
  SendMessageW(window, WM_NCPAINT, 1, 0);
  return LookUpWindow(window) != nullptr;
}

void FillBand(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int color) {
  const RECT band{left, top, right, bottom};
  if (!IsEmptyArea(band)) FillRect(dc, &band, GetSysColorBrush(color));
}

// A one-pixel ring `in` pixels inside `box`.
void DrawRing(HDC dc, RECT box, LONG in, int topLeft, int bottomRight) {
  box = RECT{box.left + in, box.top + in, box.right - in, box.bottom - in};
  FillBand(dc, box.left, box.top, box.right, box.top + 1, topLeft);
  FillBand(dc, box.left, box.top, box.left + 1, box.bottom, topLeft);
  FillBand(dc, box.left, box.bottom - 1, box.right, box.bottom, bottomRight);
  FillBand(dc, box.right - 1, box.top, box.right, box.bottom, bottomRight);
}

}  // namespace

void InvalidateClient(Window& window, const RECT* clientRect, bool erase) {
  if (!IsShown(window)) return;
  const RECT client = ClientArea(window);
  const RECT area = clientRect != nullptr ? Intersection(*clientRect, client) : client;
  if (IsEmptyArea(area)) return;
  window.update = window.hasUpdate ? BoundingBox(window.update, area) : area;
  window.hasUpdate = true;
  window.erase = window.erase || erase;
}

void ExposeScreenArea(const RECT& area) {
  const RECT onScreen = Intersection(area, ScreenArea());
  if (IsEmptyArea(onScreen)) return;
  PaintDesktop(onScreen);
  InvalidateFrom(PaintingOrder(), 0, onScreen);
}

HWND NextWindowToPaint(HWND filter) {
  for (HWND handle : PaintingOrder()) {
    const Window* window = LookUpWindow(handle);
    if (window == nullptr || !IsShown(*window)) continue;
    if (filter != nullptr && handle != filter && !IsChild(filter, handle)) continue;
    if (!PaintFrameIfDirty(handle)) continue;
    window = LookUpWindow(handle);
    if (window != nullptr && window->hasUpdate && IsShown(*window)) return handle;
  }
  return nullptr;
}

bool AnyWindowNeedsPaint() {
  for (const auto& [handle, window] : TheWindowSystem().windows) {
    if ((window->hasUpdate || window->frameDirty) && IsShown(*window)) return true;
  }
  return false;
}

void ValidateWholeWindow(Window& window) {
  window.hasUpdate = false;
  window.erase = false;
  window.frameDirty = false;
}

void ReleaseWindowDCs(HWND window) {
  std::vector<HDC> owned;
  for (const auto& [dc, owner] : LiveDCs()) {
    if (owner == window) owned.push_back(dc);
  }
  for (HDC dc : owned) ReleaseLiveDC(dc);
}

void PaintFrame(HWND window) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || !IsShown(*record) || !HasFrame(*record)) return;
  const RECT onScreen = WindowOnScreen(*record);
  const LONG width = onScreen.right - onScreen.left;
  const LONG height = onScreen.bottom - onScreen.top;
  HDC dc = CreateWindowDC(POINT{onScreen.left, onScreen.top}, VisibleWindowOnScreen(*record));
  if (dc == nullptr) return;
  LONG inset = 0;
  const DWORD style = record->style;
  if ((style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) || (record->exStyle & WS_EX_DLGMODALFRAME)) {
    DrawRing(dc, RECT{0, 0, width, height}, 0, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    inset = 1;
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const LONG captionHeight = GetSystemMetrics(SM_CYCAPTION);
    const bool active = TheWindowSystem().active == window;
    FillBand(dc, inset, inset, width - inset, inset + captionHeight,
             active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    RECT textBox{inset + 4, inset, width - inset - 4, inset + captionHeight};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextW(dc, record->text.c_str(), -1, &textBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  const RECT insets = WindowInsets(*record);
  if (record->exStyle & WS_EX_CLIENTEDGE) {
    const RECT edge{inset, insets.top - 2, width - inset, height - inset};
    DrawRing(dc, edge, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    DrawRing(dc, edge, 1, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  } else if (record->exStyle & WS_EX_STATICEDGE) {
    DrawRing(dc, RECT{inset, insets.top - 1, width - inset, height - inset}, 0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  }
  PaintMenuBar(dc, *record);
  DestroyWindowDC(dc);
  // The frame's four bands, which windows above may overlap.
  // clang-format off
  const RECT bands[] = {
      {onScreen.left, onScreen.top, onScreen.right, onScreen.top + insets.top},
      {onScreen.left, onScreen.bottom - insets.bottom, onScreen.right, onScreen.bottom},
      {onScreen.left, onScreen.top, onScreen.left + insets.left, onScreen.bottom},
      {onScreen.right - insets.right, onScreen.top, onScreen.right, onScreen.bottom},
  };
  // clang-format on
  const RECT visible = VisibleWindowOnScreen(*record);
  for (const RECT& band : bands) CoverWindowsAbove(window, Intersection(band, visible));
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (window == nullptr) {
    ExposeScreenArea(ScreenArea());
    return TRUE;
  }
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  InvalidateClient(*record, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (window == nullptr) return InvalidateRect(nullptr, nullptr, TRUE);  // as Windows does
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (!record->hasUpdate) return TRUE;
  RECT& update = record->update;
  if (rect == nullptr) {
    update = RECT{};
  } else if (rect->left <= update.left && rect->right >= update.right) {
    // A band across the whole width takes the top or the bottom away.
    if (rect->top <= update.top && rect->bottom > update.top)
      update.top = rect->bottom;
    else if (rect->bottom >= update.bottom && rect->top < update.bottom)
      update.bottom = rect->top;
  } else if (rect->top <= update.top && rect->bottom >= update.bottom) {
    if (rect->left <= update.left && rect->right > update.left)
      update.left = rect->right;
    else if (rect->right >= update.right && rect->left < update.right)
      update.right = rect->left;
  }
  if (IsEmptyArea(update)) {
    record->hasUpdate = false;
    record->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  const bool has = record->hasUpdate;
  if (rect != nullptr) *rect = has ? record->update : RECT{};
  if (has && erase && record->erase) {
    record->erase = false;
    HDC dc = GetDC(window);
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(window, dc);
  }
  return has;
}

BOOL UpdateWindow(HWND window) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (!IsShown(*record)) return TRUE;
  if (!PaintFrameIfDirty(window)) return TRUE;
  record = LookUpWindow(window);
  if (record != nullptr && record->hasUpdate) SendMessageW(window, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (LookUpWindowOrFail(window) == nullptr) return nullptr;
  if (paint == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!PaintFrameIfDirty(window)) return nullptr;
  Window* record = LookUpWindow(window);
  const POINT origin = ClientOriginOnScreen(*record);
  const RECT visible = VisibleClientOnScreen(*record);
  const RECT update = record->hasUpdate ? Intersection(record->update, Shifted(visible, -origin.x, -origin.y)) : RECT{};
  const bool erase = record->hasUpdate && record->erase;
  record->hasUpdate = false;
  record->erase = false;
  record->beganPaint = true;
  const RECT clip = Intersection(Shifted(update, origin.x, origin.y), visible);
  CoverWindowsAbove(window, clip);
  HDC dc = MakeDC(window, origin, clip);
  if (dc == nullptr) return nullptr;
  *paint = PAINTSTRUCT{dc, FALSE, update, FALSE, FALSE, {}};
  if (erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND /*window*/, const PAINTSTRUCT* paint) {
  if (paint != nullptr) ReleaseLiveDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window == nullptr || IsDesktopWindow(window)) return MakeDC(nullptr, POINT{0, 0}, ScreenArea());
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return nullptr;
  return MakeDC(window, ClientOriginOnScreen(*record), IsShown(*record) ? VisibleClientOnScreen(*record) : RECT{});
}

int ReleaseDC(HWND /*window*/, HDC dc) { return ReleaseLiveDC(dc) ? 1 : 0; }

HWND WindowFromDC(HDC dc) {
  const auto it = LiveDCs().find(dc);
  return it != LiveDCs().end() ? it->second : nullptr;
}
