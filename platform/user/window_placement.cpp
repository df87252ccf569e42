// Moving, sizing, restacking, showing and hiding windows.
#include <algorithm>

#include "platform/device/display.h"
#include "platform/user/window_tree.h"

namespace {

std::vector<HWND>* SiblingsOf(const Window& window) {
  if (window.style & WS_CHILD) {
    Window* parent = LookUpWindow(window.parent);
    return parent != nullptr ? &parent->children : nullptr;
  }
  return &TheWindowSystem().topLevels;
}

// Restacks among the siblings; true when the order changed.
bool Restack(const Window& window, HWND insertAfter) {
  std::vector<HWND>* siblings = SiblingsOf(window);
  if (siblings == nullptr) return false;
  const std::vector<HWND> before = *siblings;
  siblings->erase(std::remove(siblings->begin(), siblings->end(), window.handle), siblings->end());
  if (insertAfter == HWND_BOTTOM) {
    siblings->insert(siblings->begin(), window.handle);
  } else {
    // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST, or a sibling to go below.
    auto above = std::find(siblings->begin(), siblings->end(), insertAfter);
    siblings->insert(above, window.handle);
  }
  return *siblings != before;
}

bool HidesWindow(int command) {
  return command == SW_HIDE || command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
}

}  // namespace

void PlaceWindow(HWND window, RECT rect, bool redraw) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) return;
  const RECT old = record->rect;
  const bool moved = old.left != rect.left || old.top != rect.top;
  const bool sized = old.right - old.left != rect.right - rect.left || old.bottom - old.top != rect.bottom - rect.top;
  if (!moved && !sized) return;
  const bool shown = IsShown(*record);
  const RECT uncovered = VisibleWindowOnScreen(*record);
  record->rect = rect;
  if (shown && redraw) {
    // Nothing is copied: what was under the window and the window itself
    // paint anew.
    ExposeScreenArea(uncovered);
    ExposeScreenArea(VisibleWindowOnScreen(*record));
  }
  const RECT insets = WindowInsets(*record);
  const RECT client = ClientArea(*record);
  const LPARAM origin =
      MAKELPARAM(static_cast<DWORD>(rect.left + insets.left), static_cast<DWORD>(rect.top + insets.top));
  if (moved) SendMessageW(window, WM_MOVE, 0, origin);
  if (sized && LookUpWindow(window) != nullptr) {
    SendMessageW(window, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<DWORD>(client.right), static_cast<DWORD>(client.bottom)));
  }
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  RECT rect = record->rect;
  if (!(flags & SWP_NOMOVE)) rect = Shifted(rect, x - rect.left, y - rect.top);
  if (!(flags & SWP_NOSIZE)) {
    rect.right = rect.left + (width > 0 ? width : 0);
    rect.bottom = rect.top + (height > 0 ? height : 0);
  }
  const bool redraw = !(flags & SWP_NOREDRAW);
  if (!(flags & SWP_NOZORDER) && Restack(*record, insertAfter) && redraw && IsShown(*record)) {
    ExposeScreenArea(VisibleWindowOnScreen(*record));
  }
  if (flags & SWP_FRAMECHANGED) record->frameDirty = true;
  PlaceWindow(window, rect, redraw);
  if (flags & SWP_HIDEWINDOW) {
    ShowWindow(window, SW_HIDE);
  } else if (flags & SWP_SHOWWINDOW) {
    ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (!(flags & SWP_NOACTIVATE)) {
    const Window* now = LookUpWindow(window);
    if (now != nullptr && !(now->style & WS_CHILD) && IsShown(*now)) ActivateWindow(window);
  }
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND window, int command) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  const BOOL wasVisible = (record->style & WS_VISIBLE) != 0;
  const bool topLevel = !(record->style & WS_CHILD);
  if (HidesWindow(command)) {
    if (!wasVisible) return FALSE;
    SendMessageW(window, WM_SHOWWINDOW, FALSE, 0);
    record = LookUpWindow(window);
    if (record == nullptr) return TRUE;
    WindowSystem& system = TheWindowSystem();
    if (system.focus != nullptr && (system.focus == window || IsChild(window, system.focus))) SetFocus(nullptr);
    if (system.capture != nullptr && (system.capture == window || IsChild(window, system.capture))) ReleaseCapture();
    record = LookUpWindow(window);
    if (record == nullptr) return TRUE;
    const RECT uncovered = IsShown(*record) ? VisibleWindowOnScreen(*record) : RECT{};
    record->style &= ~WS_VISIBLE;
    ValidateWholeWindow(*record);
    ExposeScreenArea(uncovered);
    if (topLevel) ActivateNextTopLevel(window);
    return TRUE;
  }
  if (command == SW_SHOWMAXIMIZED && topLevel) {
    PlaceWindow(window, RECT{0, 0, ScreenWidth(), ScreenHeight()}, true);
  }
  if (!wasVisible) {
    SendMessageW(window, WM_SHOWWINDOW, TRUE, 0);
    record = LookUpWindow(window);
    if (record == nullptr) return FALSE;
    record->style |= WS_VISIBLE;
    if (IsShown(*record)) ExposeScreenArea(VisibleWindowOnScreen(*record));
  }
  if (topLevel && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) ActivateWindow(window);
  return wasVisible;
}
