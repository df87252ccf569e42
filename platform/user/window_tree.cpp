// The window tree: handles, parents and children, z-order queries.
#include <algorithm>

#include "platform/user/window_tree.h"

WindowSystem& TheWindowSystem() {
  static WindowSystem system;
  return system;
}

Window* LookUpWindow(HWND window) {
  WindowSystem& system = TheWindowSystem();
  auto it = system.windows.find(reinterpret_cast<uintptr_t>(window));
  return it == system.windows.end() ? nullptr : it->second.get();
}

Window* LookUpWindowOrFail(HWND window) {
  Window* record = LookUpWindow(window);
  if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

HWND GetDesktopWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010010)); }
bool IsDesktopWindow(HWND window) { return window == GetDesktopWindow(); }

BOOL IsWindow(HWND window) { return IsDesktopWindow(window) || LookUpWindow(window) != nullptr; }

BOOL IsWindowVisible(HWND window) {
  if (IsDesktopWindow(window)) return TRUE;
  const Window* record = LookUpWindow(window);
  return record != nullptr && IsShown(*record);
}

BOOL IsWindowEnabled(HWND window) {
  if (IsDesktopWindow(window)) return TRUE;
  const Window* record = LookUpWindow(window);
  return record != nullptr && (record->style & WS_DISABLED) == 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  const BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    record->style &= ~WS_DISABLED;
  } else {
    record->style |= WS_DISABLED;
    // A disabled window takes no input: it gives up the focus and the stylus.
    WindowSystem& system = TheWindowSystem();
    if (system.focus == window) SetFocus(nullptr);
    if (system.capture == window) ReleaseCapture();
  }
  SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

HWND GetParent(HWND window) {
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return nullptr;
  if (record->style & WS_CHILD) return record->parent;
  if (record->style & WS_POPUP) return record->owner;
  return nullptr;
}

BOOL IsChild(HWND parent, HWND window) {
  for (const Window* record = LookUpWindow(window); record != nullptr && (record->style & WS_CHILD);
       record = LookUpWindow(record->parent)) {
    if (record->parent == parent) return TRUE;
  }
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  const Window* record = LookUpWindowOrFail(dialog);
  if (record == nullptr) return nullptr;
  // The topmost child with the id, as the z-order search of Windows finds it.
  for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
    const Window* child = LookUpWindow(*it);
    if (child != nullptr && child->id == id) return *it;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

HWND GetWindow(HWND window, UINT relation) {
  if (IsDesktopWindow(window)) {
    // The top-level windows are the desktop's children.
    const std::vector<HWND>& topLevels = TheWindowSystem().topLevels;
    return relation == GW_CHILD && !topLevels.empty() ? topLevels.back() : nullptr;
  }
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return nullptr;
  WindowSystem& system = TheWindowSystem();
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.back();
  if (relation == GW_OWNER) return (record->style & WS_CHILD) ? nullptr : record->owner;
  const Window* parent = (record->style & WS_CHILD) ? LookUpWindow(record->parent) : nullptr;
  const std::vector<HWND>& siblings = parent != nullptr ? parent->children : system.topLevels;
  if (siblings.empty()) return nullptr;
  auto self = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.back();
    case GW_HWNDLAST: return siblings.front();
    case GW_HWNDNEXT:  // the one below
      return self == siblings.end() || self == siblings.begin() ? nullptr : *(self - 1);
    case GW_HWNDPREV:  // the one above
      return self == siblings.end() || self + 1 == siblings.end() ? nullptr : *(self + 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (proc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A copy: the procedure may create or destroy windows.
  const std::vector<HWND> topLevels = TheWindowSystem().topLevels;
  for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
    if (IsWindow(*it) && !proc(*it, lParam)) return FALSE;
  }
  return TRUE;
}
