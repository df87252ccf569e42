// The window calls beyond the first table: destroying and enabling windows,
// their relations, focus, capture, the stylus and keys, geometry, window
// text and class information. They pass their slots straight on, except
// GetClassInfoW, which gives a guest class its guest procedure.
#include "bridge/user_rows.h"
#include "bridge/window_bridge.h"
#include "run/run_guest.h"

namespace {

uint32_t ServeDestroyWindow(CpuState& cpu) { return FromHost(DestroyWindow(ArgHandle(cpu, 1))); }
uint32_t ServeIsWindow(CpuState& cpu) { return FromHost(IsWindow(ArgHandle(cpu, 1))); }
uint32_t ServeIsWindowVisible(CpuState& cpu) { return FromHost(IsWindowVisible(ArgHandle(cpu, 1))); }
uint32_t ServeIsWindowEnabled(CpuState& cpu) { return FromHost(IsWindowEnabled(ArgHandle(cpu, 1))); }
uint32_t ServeEnableWindow(CpuState& cpu) { return FromHost(EnableWindow(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeGetParent(CpuState& cpu) { return FromHost(GetParent(ArgHandle(cpu, 1))); }
uint32_t ServeSetFocus(CpuState& cpu) { return FromHost(SetFocus(ArgHandle(cpu, 1))); }
uint32_t ServeGetFocus(CpuState&) { return FromHost(GetFocus()); }
uint32_t ServeSetCapture(CpuState& cpu) { return FromHost(SetCapture(ArgHandle(cpu, 1))); }
uint32_t ServeReleaseCapture(CpuState&) { return FromHost(ReleaseCapture()); }
uint32_t ServeGetCapture(CpuState&) { return FromHost(GetCapture()); }
uint32_t ServeGetCursorPos(CpuState& cpu) { return FromHost(GetCursorPos(ArgPointer<POINT>(cpu, 1))); }
uint32_t ServeScreenToClient(CpuState& cpu) {
  return FromHost(ScreenToClient(ArgHandle(cpu, 1), ArgPointer<POINT>(cpu, 2)));
}
uint32_t ServeMapWindowPoints(CpuState& cpu) {
  return FromHost(MapWindowPoints(ArgHandle(cpu, 1), ArgHandle(cpu, 2), ArgPointer<POINT>(cpu, 3), Arg(cpu, 4)));
}
// A SHORT in a 32-bit register, sign-extended as the host delivers it.
uint32_t ServeGetKeyState(CpuState& cpu) { return FromHost(static_cast<int32_t>(GetKeyState(SignedArg(cpu, 1)))); }
uint32_t ServeGetWindowText(CpuState& cpu) {
  return FromHost(GetWindowTextW(ArgHandle(cpu, 1), ArgPointer<WCHAR>(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeGetWindowTextLength(CpuState& cpu) { return FromHost(GetWindowTextLengthW(ArgHandle(cpu, 1))); }
uint32_t ServeAdjustWindowRectEx(CpuState& cpu) {
  return FromHost(AdjustWindowRectEx(ArgPointer<RECT>(cpu, 1), Arg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4)));
}
uint32_t ServeWindowFromDC(CpuState& cpu) { return FromHost(WindowFromDC(ArgHandle(cpu, 1))); }
uint32_t ServeGetActiveWindow(CpuState&) { return FromHost(GetActiveWindow()); }
uint32_t ServeSetActiveWindow(CpuState& cpu) { return FromHost(SetActiveWindow(ArgHandle(cpu, 1))); }
uint32_t ServeGetForegroundWindow(CpuState&) { return FromHost(GetForegroundWindow()); }
uint32_t ServeSetForegroundWindow(CpuState& cpu) { return FromHost(SetForegroundWindow(ArgHandle(cpu, 1))); }
uint32_t ServeIsChild(CpuState& cpu) { return FromHost(IsChild(ArgHandle(cpu, 1), ArgHandle(cpu, 2))); }
uint32_t ServeGetWindow(CpuState& cpu) { return FromHost(GetWindow(ArgHandle(cpu, 1), Arg(cpu, 2))); }

uint32_t ServeGetDesktopWindow(CpuState&) { return FromHost(GetDesktopWindow()); }
uint32_t ServeRedrawWindow(CpuState& cpu) {
  return FromHost(RedrawWindow(ArgHandle(cpu, 1), ArgPointer<const RECT>(cpu, 2), ArgHandle(cpu, 3), Arg(cpu, 4)));
}
uint32_t ServeInvalidateRgn(CpuState& cpu) {
  return FromHost(InvalidateRgn(ArgHandle(cpu, 1), ArgHandle(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeValidateRgn(CpuState& cpu) { return FromHost(ValidateRgn(ArgHandle(cpu, 1), ArgHandle(cpu, 2))); }
uint32_t ServeValidateRect(CpuState& cpu) {
  return FromHost(ValidateRect(ArgHandle(cpu, 1), ArgPointer<const RECT>(cpu, 2)));
}
uint32_t ServeGetUpdateRect(CpuState& cpu) {
  return FromHost(GetUpdateRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeWindowFromPoint(CpuState& cpu) {
  return FromHost(WindowFromPoint(POINT{SignedArg(cpu, 1), SignedArg(cpu, 2)}));
}
uint32_t ServeGetClassName(CpuState& cpu) {
  return FromHost(GetClassNameW(ArgHandle(cpu, 1), ArgPointer<WCHAR>(cpu, 2), SignedArg(cpu, 3)));
}

// The host's record holds BridgeWndProc for a guest class and a host
// function for a control: the guest gets its own procedure for the first
// and null for the second, which it could not call.
uint32_t ServeGetClassInfo(CpuState& cpu) {
  LPCWSTR name = ArgPointer<const WCHAR>(cpu, 2);
  WNDCLASSW* record = ArgPointer<WNDCLASSW>(cpu, 3);
  if (!GetClassInfoW(HostInstance, name, record)) return FALSE;
  const int entry = FindGuestClass(name);
  if (record->lpfnWndProc == BridgeWndProc && entry >= 0) {
    record->lpfnWndProc = reinterpret_cast<WNDPROC>(GuestPointer(GuestClasses[static_cast<size_t>(entry)].proc));
  } else {
    record->lpfnWndProc = nullptr;
  }
  record->hInstance = ArgHandle(cpu, 1);
  return TRUE;
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::DestroyWindow, ServeDestroyWindow, Eax::Result},
    {Service::IsWindow, ServeIsWindow, Eax::Result},
    {Service::IsWindowVisible, ServeIsWindowVisible, Eax::Result},
    {Service::IsWindowEnabled, ServeIsWindowEnabled, Eax::Result},
    {Service::EnableWindow, ServeEnableWindow, Eax::Result},
    {Service::GetParent, ServeGetParent, Eax::Result},
    {Service::SetFocus, ServeSetFocus, Eax::Result},
    {Service::GetFocus, ServeGetFocus, Eax::Result},
    {Service::SetCapture, ServeSetCapture, Eax::Result},
    {Service::ReleaseCapture, ServeReleaseCapture, Eax::Result},
    {Service::GetCapture, ServeGetCapture, Eax::Result},
    {Service::GetCursorPos, ServeGetCursorPos, Eax::Result},
    {Service::ScreenToClient, ServeScreenToClient, Eax::Result},
    {Service::MapWindowPoints, ServeMapWindowPoints, Eax::Result},
    {Service::GetKeyState, ServeGetKeyState, Eax::Result},
    {Service::GetWindowTextW, ServeGetWindowText, Eax::Result},
    {Service::GetWindowTextLengthW, ServeGetWindowTextLength, Eax::Result},
    {Service::AdjustWindowRectEx, ServeAdjustWindowRectEx, Eax::Result},
    {Service::WindowFromDC, ServeWindowFromDC, Eax::Result},
    {Service::GetActiveWindow, ServeGetActiveWindow, Eax::Result},
    {Service::SetActiveWindow, ServeSetActiveWindow, Eax::Result},
    {Service::GetForegroundWindow, ServeGetForegroundWindow, Eax::Result},
    {Service::SetForegroundWindow, ServeSetForegroundWindow, Eax::Result},
    {Service::IsChild, ServeIsChild, Eax::Result},
    {Service::GetWindow, ServeGetWindow, Eax::Result},
    {Service::GetDesktopWindow, ServeGetDesktopWindow, Eax::Result},
    {Service::ValidateRect, ServeValidateRect, Eax::Result},
    {Service::RedrawWindow, ServeRedrawWindow, Eax::Result},
    {Service::InvalidateRgn, ServeInvalidateRgn, Eax::Result},
    {Service::ValidateRgn, ServeValidateRgn, Eax::Result},
    {Service::GetUpdateRect, ServeGetUpdateRect, Eax::Result},
    {Service::WindowFromPoint, ServeWindowFromPoint, Eax::Result},
    {Service::GetClassInfoW, ServeGetClassInfo, Eax::Result},
    {Service::GetClassNameW, ServeGetClassName, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> WindowInputServiceRows() { return Rows; }
