// Where windows are: frames, client areas, screen coordinates, the painting
// order and the window under the stylus.
#include <algorithm>

#include "platform/device/display.h"
#include "platform/user/controls/controls.h"
#include "platform/user/menus.h"
#include "platform/user/window_tree.h"

namespace {

RECT ScreenArea() { return RECT{0, 0, ScreenWidth(), ScreenHeight()}; }

void AppendInPaintingOrder(HWND window, std::vector<HWND>& order) {
  order.push_back(window);
  const Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  for (HWND child : record->children) AppendInPaintingOrder(child, order);
}

const Window* ParentOf(const Window& window) {
  return (window.style & WS_CHILD) ? LookUpWindow(window.parent) : nullptr;
}

RECT ClientOnScreen(const Window& window) {
  const POINT origin = ClientOriginOnScreen(window);
  return Shifted(ClientArea(window), origin.x, origin.y);
}

// The area of `window` on the screen clipped by every parent's client area.
RECT ClippedByParents(const Window& window, RECT area) {
  area = Intersection(area, ScreenArea());
  for (const Window* parent = ParentOf(window); parent != nullptr; parent = ParentOf(*parent)) {
    area = Intersection(area, ClientOnScreen(*parent));
  }
  return area;
}

// The deepest child of `window` under `point`, or `window` itself.
HWND DeepestUnder(const Window& window, POINT point) {
  if (!Contains(ClientOnScreen(window), point)) return window.handle;
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    const Window* child = LookUpWindow(*it);
    if (child == nullptr || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (!Contains(WindowOnScreen(*child), point) || LetsStylusThrough(*child)) continue;
    return DeepestUnder(*child, point);
  }
  return window.handle;
}

}  // namespace

RECT FrameInsets(DWORD style, DWORD exStyle) {
  LONG border = 0;
  if ((style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) {
    border += 2;
  } else if (exStyle & WS_EX_STATICEDGE) {
    border += 1;
  }
  const LONG caption = (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  return RECT{border, border + caption, border, border};
}

RECT WindowInsets(const Window& window) {
  RECT insets = FrameInsets(window.style, window.exStyle);
  insets.top += MenuBarHeight(window);
  return insets;
}

RECT ClientArea(const Window& window) {
  const RECT insets = WindowInsets(window);
  const LONG width = window.rect.right - window.rect.left - insets.left - insets.right;
  const LONG height = window.rect.bottom - window.rect.top - insets.top - insets.bottom;
  return RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

POINT ClientOriginOnScreen(const Window& window) {
  const RECT onScreen = WindowOnScreen(window);
  const RECT insets = WindowInsets(window);
  return POINT{onScreen.left + insets.left, onScreen.top + insets.top};
}

RECT WindowOnScreen(const Window& window) {
  const Window* parent = ParentOf(window);
  if (parent == nullptr) return window.rect;
  const POINT origin = ClientOriginOnScreen(*parent);
  return Shifted(window.rect, origin.x, origin.y);
}

RECT VisibleClientOnScreen(const Window& window) { return ClippedByParents(window, ClientOnScreen(window)); }

RECT VisibleWindowOnScreen(const Window& window) { return ClippedByParents(window, WindowOnScreen(window)); }

bool IsShown(const Window& window) {
  for (const Window* record = &window; record != nullptr; record = ParentOf(*record)) {
    if (!(record->style & WS_VISIBLE)) return false;
    if (!(record->style & WS_CHILD)) return true;
  }
  return false;  // a child whose parent is gone
}

std::vector<HWND> PaintingOrder() {
  std::vector<HWND> order;
  for (HWND topLevel : TheWindowSystem().topLevels) AppendInPaintingOrder(topLevel, order);
  return order;
}

HWND WindowUnderPoint(POINT point) {
  const std::vector<HWND>& topLevels = TheWindowSystem().topLevels;
  for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
    const Window* window = LookUpWindow(*it);
    if (window == nullptr || !(window->style & WS_VISIBLE) || (window->style & WS_DISABLED)) continue;
    if (!Contains(WindowOnScreen(*window), point)) continue;
    return DeepestUnder(*window, point);
  }
  return nullptr;
}

HWND MainTopLevelWindow() {
  for (const auto& [handle, window] : TheWindowSystem().windows) {
    if (!(window->style & WS_CHILD) && !window->destroying) return window->handle;
  }
  return nullptr;
}

namespace {

RECT ScreenRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The desktop's rectangle, window and client alike, is the screen.
bool DesktopRect(HWND window, RECT* rect) {
  if (!IsDesktopWindow(window) || rect == nullptr) return false;
  *rect = ScreenRect();
  return true;
}

}  // namespace

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (DesktopRect(window, rect)) return TRUE;
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = WindowOnScreen(*record);
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (DesktopRect(window, rect)) return TRUE;
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = ClientArea(*record);
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (IsDesktopWindow(window)) return point != nullptr;
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr || point == nullptr) return FALSE;
  const POINT origin = ClientOriginOnScreen(*record);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (IsDesktopWindow(window)) return point != nullptr;
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr || point == nullptr) return FALSE;
  const POINT origin = ClientOriginOnScreen(*record);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT fromOrigin{0, 0};
  POINT toOrigin{0, 0};
  if (IsDesktopWindow(from)) from = nullptr;  // screen coordinates, as null means
  if (IsDesktopWindow(to)) to = nullptr;
  if (from != nullptr) {
    const Window* record = LookUpWindowOrFail(from);
    if (record == nullptr) return 0;
    fromOrigin = ClientOriginOnScreen(*record);
  }
  if (to != nullptr) {
    const Window* record = LookUpWindowOrFail(to);
    if (record == nullptr) return 0;
    toOrigin = ClientOriginOnScreen(*record);
  }
  const LONG dx = fromOrigin.x - toOrigin.x;
  const LONG dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<DWORD>(dx), static_cast<DWORD>(dy)));
}

HWND WindowFromPoint(POINT point) { return WindowUnderPoint(point); }

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT insets = FrameInsets(style, exStyle);
  rect->left -= insets.left;
  rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return TRUE;
}
