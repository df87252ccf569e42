// Focus, activation, stylus capture and the stylus events of the script.
#include <algorithm>

#include "platform/user/menus.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_tree.h"

namespace {

POINT& StylusPosition() {
  static POINT position{0, 0};
  return position;
}

bool& StylusIsDown() {
  static bool down = false;
  return down;
}

HWND TopLevelOf(HWND window) {
  const Window* record = LookUpWindow(window);
  while (record != nullptr && (record->style & WS_CHILD)) record = LookUpWindow(record->parent);
  return record != nullptr ? record->handle : nullptr;
}

void MarkCaptionDirty(HWND window) {
  Window* record = LookUpWindow(window);
  if (record != nullptr && (record->style & WS_CAPTION) == WS_CAPTION) record->frameDirty = true;
}

// Whether the key is down, for MK_SHIFT and MK_CONTROL.
bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void ActivateWindow(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || (record->style & WS_CHILD)) return;
  WindowSystem& system = TheWindowSystem();
  std::vector<HWND>& topLevels = system.topLevels;
  // The window comes to the top, and the windows it owns (its dialogs) stay
  // above it, as on Windows.
  std::vector<HWND> raised{window};
  for (HWND other : topLevels) {
    const Window* candidate = LookUpWindow(other);
    if (other != window && candidate != nullptr && candidate->owner == window) raised.push_back(other);
  }
  const std::vector<HWND> top(topLevels.end() - static_cast<std::ptrdiff_t>(
                                                   std::min(raised.size(), topLevels.size())),
                              topLevels.end());
  if (top != raised) {
    for (HWND moved : raised) topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), moved), topLevels.end());
    topLevels.insert(topLevels.end(), raised.begin(), raised.end());
    for (HWND moved : raised) {
      const Window* shown = LookUpWindow(moved);
      if (shown != nullptr && IsShown(*shown)) ExposeScreenArea(VisibleWindowOnScreen(*shown));
    }
  }
  if (system.active == window) return;
  const HWND previous = system.active;
  system.active = window;
  MarkCaptionDirty(previous);
  MarkCaptionDirty(window);
  if (previous != nullptr && IsWindow(previous)) {
    SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  }
  if (system.active == window && IsWindow(window)) {
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
  }
}

void ActivateNextTopLevel(HWND leaving) {
  WindowSystem& system = TheWindowSystem();
  if (system.active != leaving) return;
  system.active = nullptr;
  const std::vector<HWND> topLevels = system.topLevels;
  for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
    const Window* candidate = LookUpWindow(*it);
    if (*it != leaving && candidate != nullptr && IsShown(*candidate)) {
      ActivateWindow(*it);
      return;
    }
  }
}

void ForgetInputOf(HWND window) {
  WindowSystem& system = TheWindowSystem();
  if (system.focus == window) system.focus = nullptr;
  if (system.capture == window) system.capture = nullptr;
}

HWND SetFocus(HWND window) {
  WindowSystem& system = TheWindowSystem();
  const HWND previous = system.focus;
  if (window != nullptr) {
    if (LookUpWindowOrFail(window) == nullptr) return nullptr;
    const HWND topLevel = TopLevelOf(window);
    if (topLevel != system.active) ActivateWindow(topLevel);
  }
  if (system.focus == window) return previous;
  const HWND losing = system.focus;
  system.focus = window;
  if (losing != nullptr && IsWindow(losing)) SendMessageW(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr && system.focus == window && IsWindow(window)) {
    SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
  }
  return previous;
}

HWND GetFocus() { return TheWindowSystem().focus; }

HWND SetActiveWindow(HWND window) {
  const HWND previous = TheWindowSystem().active;
  if (LookUpWindowOrFail(window) == nullptr) return nullptr;
  ActivateWindow(TopLevelOf(window));
  return previous;
}

HWND GetActiveWindow() { return TheWindowSystem().active; }

BOOL SetForegroundWindow(HWND window) { return SetActiveWindow(window) != nullptr || GetActiveWindow() == window; }

HWND GetForegroundWindow() { return TheWindowSystem().active; }

HWND SetCapture(HWND window) {
  WindowSystem& system = TheWindowSystem();
  const HWND previous = system.capture;
  if (window != nullptr && LookUpWindowOrFail(window) == nullptr) return nullptr;
  system.capture = window;
  if (previous != nullptr && previous != window && IsWindow(previous)) {
    SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  return previous;
}

BOOL ReleaseCapture() {
  WindowSystem& system = TheWindowSystem();
  const HWND previous = system.capture;
  system.capture = nullptr;
  if (previous != nullptr && IsWindow(previous)) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return TheWindowSystem().capture; }

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = StylusPosition();
  return TRUE;
}

void DeliverStylus(UINT message, POINT screen) {
  StylusPosition() = screen;
  if (message == WM_LBUTTONDOWN) StylusIsDown() = true;
  if (message == WM_LBUTTONUP) StylusIsDown() = false;
  NoteStylusButton(StylusIsDown());
  WindowSystem& system = TheWindowSystem();
  HWND target = system.capture != nullptr ? system.capture : WindowUnderPoint(screen);
  if (target == nullptr) return;
  // A tap on another top-level window brings it forward, as a click does.
  if (message == WM_LBUTTONDOWN && system.capture == nullptr) {
    const HWND topLevel = TopLevelOf(target);
    if (topLevel != system.active) ActivateWindow(topLevel);
    if (!IsWindow(target)) return;
  }
  const Window* record = LookUpWindow(target);
  const POINT origin = ClientOriginOnScreen(*record);
  const RECT client = Shifted(ClientArea(*record), origin.x, origin.y);
  WPARAM keys = (StylusIsDown() ? MK_LBUTTON : 0) | (KeyIsDown(VK_SHIFT) ? MK_SHIFT : 0) |
                (KeyIsDown(VK_CONTROL) ? MK_CONTROL : 0);
  if (system.capture != nullptr || Contains(client, screen)) {
    PostToQueue(target, message, keys,
                MAKELPARAM(static_cast<DWORD>(screen.x - origin.x), static_cast<DWORD>(screen.y - origin.y)));
    return;
  }
  // On the frame: the non-client messages, in screen coordinates.
  const UINT frameMessage = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
                            : message == WM_LBUTTONUP ? WM_NCLBUTTONUP
                                                      : WM_NCMOUSEMOVE;
  const LONG bar = MenuBarHeight(*record);
  const bool onMenu = bar > 0 && screen.y < client.top && screen.y >= client.top - bar && screen.x >= client.left &&
                      screen.x < client.right;
  const bool onCaption = !onMenu && screen.y < client.top && (record->style & WS_CAPTION) == WS_CAPTION;
  const LRESULT hit = onMenu ? HTMENU : onCaption ? HTCAPTION : HTBORDER;
  PostToQueue(target, frameMessage, static_cast<WPARAM>(hit),
              MAKELPARAM(static_cast<DWORD>(screen.x), static_cast<DWORD>(screen.y)));
}
