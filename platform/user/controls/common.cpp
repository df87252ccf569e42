// What the host controls share: notifications, colours from the parent,
// and which windows the stylus passes through.
#include "platform/user/controls/controls.h"

void NotifyParent(HWND control, WORD code) {
  const Window* record = LookUpWindow(control);
  if (record == nullptr || !(record->style & WS_CHILD) || LookUpWindow(record->parent) == nullptr) return;
  SendMessageW(record->parent, WM_COMMAND, MAKEWPARAM(static_cast<DWORD>(record->id), code),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlBackground(HWND control, HDC dc, UINT message) {
  const HWND parent = GetParent(control);
  LRESULT brush = parent != nullptr
                      ? SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control))
                      : 0;
  // A parent that chooses nothing leaves the control the system colours.
  if (brush == 0)
    brush = DefWindowProcW(control, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  return reinterpret_cast<HBRUSH>(brush);
}

bool LetsStylusThrough(const Window& window) {
  if (window.windowClass->proc == StaticWindowProc) return !(window.style & SS_NOTIFY);
  if (window.windowClass->proc == ButtonWindowProc) return (window.style & BS_TYPEMASK) == BS_GROUPBOX;
  return false;
}

void InvalidateControl(HWND control) {
  if (Window* record = LookUpWindow(control)) InvalidateClient(*record, nullptr, true);
}
