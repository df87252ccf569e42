// Creating and destroying windows.
#include <algorithm>

#include "platform/device/display.h"
#include "platform/user/menus.h"
#include "platform/user/message_queue.h"
#include "platform/user/timer_list.h"
#include "platform/user/window_tree.h"

namespace {

// CE gives a top-level window of default size the whole screen.
RECT ResolvePosition(DWORD style, int x, int y, int width, int height) {
  const bool child = (style & WS_CHILD) != 0;
  if (x == CW_USEDEFAULT) {
    x = 0;
    y = 0;  // ignored with a default x, as on Windows
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : ScreenWidth() - x;
    height = child ? 0 : ScreenHeight() - y;
  }
  if (height == CW_USEDEFAULT) height = child ? 0 : ScreenHeight() - y;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  return RECT{x, y, x + width, y + height};
}

// Runs the whole destruction of one window and its children. A window whose
// WM_NCCREATE failed was never made and hears only WM_NCDESTROY.
void DestroyTree(HWND window, bool sendDestroy = true) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || record->destroying) return;
  record->destroying = true;
  if (sendDestroy) SendMessageW(window, WM_DESTROY, 0, 0);
  record = LookUpWindow(window);
  if (record == nullptr) return;
  const std::vector<HWND> children = record->children;
  for (HWND child : children) DestroyTree(child);
  SendMessageW(window, WM_NCDESTROY, 0, 0);
  record = LookUpWindow(window);
  if (record == nullptr) return;

  DestroyWindowMenu(window);
  KillWindowTimers(window);
  RemovePostedMessagesFor(window);
  ReleaseWindowDCs(window);
  ForgetInputOf(window);
  WindowSystem& system = TheWindowSystem();
  std::vector<HWND>* siblings = &system.topLevels;
  if (record->style & WS_CHILD) {
    Window* parent = LookUpWindow(record->parent);
    siblings = parent != nullptr ? &parent->children : nullptr;
  }
  if (siblings != nullptr) siblings->erase(std::remove(siblings->begin(), siblings->end(), window), siblings->end());
  NoteClassWindowCount(record->windowClass, -1);
  system.windows.erase(reinterpret_cast<uintptr_t>(window));
}

// True when the window is the last top-level window on the screen: every
// other one is hidden or owned by it, and so goes with it.
bool IsLastTopLevel(HWND window) {
  const WindowSystem& system = TheWindowSystem();
  if (std::find(system.topLevels.begin(), system.topLevels.end(), window) == system.topLevels.end()) return false;
  for (HWND other : system.topLevels) {
    const Window* record = LookUpWindow(other);
    if (other != window && record != nullptr && record->owner != window && IsShown(*record)) return false;
  }
  return true;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
  const WindowClass* windowClass = FindWindowClass(className);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A top-level window with the desktop for its parent has no owner.
  if (IsDesktopWindow(parent) && !(style & WS_CHILD)) parent = nullptr;
  if (parent != nullptr && LookUpWindowOrFail(parent) == nullptr) return nullptr;
  if ((style & WS_CHILD) && parent == nullptr) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // A top-level window's `menu` is its menu bar, which must be a menu.
  if (!(style & WS_CHILD) && menu != nullptr && LookUpMenu(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  WindowSystem& system = TheWindowSystem();
  const HWND handle = reinterpret_cast<HWND>(system.nextHandle);
  system.nextHandle += 4;

  auto record = std::make_unique<Window>();
  record->handle = handle;
  record->windowClass = windowClass;
  record->proc = windowClass->proc;
  record->style = style & ~WS_VISIBLE;  // shown after WM_CREATE, as on Windows
  record->exStyle = exStyle;
  record->parent = (style & WS_CHILD) ? parent : nullptr;
  record->owner = (style & WS_CHILD) ? nullptr : parent;
  record->id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<uintptr_t>(menu)) : 0;
  record->menu = (style & WS_CHILD) ? nullptr : menu;
  record->userData = 0;
  record->instance = instance;
  record->rect = ResolvePosition(style, x, y, width, height);
  if (windowName != nullptr && !IsAtomName(windowName)) record->text = windowName;
  record->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  const RECT rect = record->rect;
  system.windows[reinterpret_cast<uintptr_t>(handle)] = std::move(record);
  NoteClassWindowCount(windowClass, 1);
  if (style & WS_CHILD) {
    LookUpWindow(parent)->children.push_back(handle);
  } else {
    system.topLevels.push_back(handle);
    ForgetLastFrame();  // the program shows something again
  }

  CREATESTRUCTW create{parameter,
                       instance,
                       menu,
                       parent,
                       static_cast<int>(rect.bottom - rect.top),
                       static_cast<int>(rect.right - rect.left),
                       static_cast<int>(rect.top),
                       static_cast<int>(rect.left),
                       static_cast<LONG>(style),
                       windowName,
                       className,
                       exStyle};
  const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  if (SendMessageW(handle, WM_NCCREATE, 0, createParam) == FALSE) {
    DestroyTree(handle, false);
    return nullptr;
  }
  if (LookUpWindow(handle) == nullptr) return nullptr;
  if (SendMessageW(handle, WM_CREATE, 0, createParam) == -1) {
    DestroyTree(handle);
    return nullptr;
  }
  Window* created = LookUpWindow(handle);
  if (created == nullptr) return nullptr;
  const RECT insets = WindowInsets(*created);
  const RECT client = ClientArea(*created);
  SendMessageW(handle, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(static_cast<DWORD>(client.right), static_cast<DWORD>(client.bottom)));
  if (LookUpWindow(handle) == nullptr) return nullptr;
  SendMessageW(handle, WM_MOVE, 0,
               MAKELPARAM(static_cast<DWORD>(rect.left + insets.left), static_cast<DWORD>(rect.top + insets.top)));
  if (LookUpWindow(handle) == nullptr) return nullptr;
  if (style & WS_VISIBLE) {
    ShowWindow(handle, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    if (LookUpWindow(handle) == nullptr) return nullptr;
  }
  return handle;
}

BOOL DestroyWindow(HWND window) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (record->destroying) return TRUE;  // already on its way, from inside its own WM_DESTROY
  if (IsLastTopLevel(window)) KeepLastFrame();
  // Owned windows go first, as on Windows.
  std::vector<HWND> owned;
  for (const auto& [handle, other] : TheWindowSystem().windows) {
    if (!(other->style & WS_CHILD) && other->owner == window) owned.push_back(other->handle);
  }
  for (HWND ownedWindow : owned) DestroyWindow(ownedWindow);
  record = LookUpWindow(window);
  if (record == nullptr) return TRUE;
  WindowSystem& system = TheWindowSystem();
  // The window stops taking input and leaves the screen before it hears of
  // its end.
  if (system.focus != nullptr && (system.focus == window || IsChild(window, system.focus))) SetFocus(nullptr);
  if (system.capture != nullptr && (system.capture == window || IsChild(window, system.capture))) ReleaseCapture();
  record = LookUpWindow(window);
  if (record == nullptr) return TRUE;
  if (record->style & WS_VISIBLE) {
    const RECT uncovered = IsShown(*record) ? VisibleWindowOnScreen(*record) : RECT{};
    record->style &= ~WS_VISIBLE;
    ExposeScreenArea(uncovered);
  }
  DestroyTree(window);
  ActivateNextTopLevel(window);
  return TRUE;
}
