// The window calls that pass their slots straight on: message boxes,
// metrics, text, painting, device contexts, position and size.
#include "bridge/window_rows.h"

namespace {

uint32_t ServeMessageBox(CpuState& cpu) {
  return FromHost(
      MessageBoxW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), ArgPointer<const WCHAR>(cpu, 3), Arg(cpu, 4)));
}
uint32_t ServeMessageBeep(CpuState& cpu) { return FromHost(MessageBeep(Arg(cpu, 1))); }
uint32_t ServeGetSystemMetrics(CpuState& cpu) { return FromHost(GetSystemMetrics(SignedArg(cpu, 1))); }
uint32_t ServeSetWindowText(CpuState& cpu) {
  return FromHost(SetWindowTextW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2)));
}
uint32_t ServeUpdateWindow(CpuState& cpu) { return FromHost(UpdateWindow(ArgHandle(cpu, 1))); }
uint32_t ServeBeginPaint(CpuState& cpu) {
  return FromHost(BeginPaint(ArgHandle(cpu, 1), ArgPointer<PAINTSTRUCT>(cpu, 2)));
}
uint32_t ServeEndPaint(CpuState& cpu) {
  return FromHost(EndPaint(ArgHandle(cpu, 1), ArgPointer<const PAINTSTRUCT>(cpu, 2)));
}
uint32_t ServeGetClientRect(CpuState& cpu) {
  return FromHost(GetClientRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2)));
}
uint32_t ServeGetSysColor(CpuState& cpu) { return FromHost(GetSysColor(SignedArg(cpu, 1))); }
uint32_t ServeFillRect(CpuState& cpu) {
  return FromHost(FillRect(ArgHandle(cpu, 1), ArgPointer<const RECT>(cpu, 2), ArgHandle(cpu, 3)));
}
// A SHORT in a 32-bit register, sign-extended as the host delivers it.
uint32_t ServeGetAsyncKeyState(CpuState& cpu) {
  return FromHost(static_cast<int32_t>(GetAsyncKeyState(SignedArg(cpu, 1))));
}
uint32_t ServeGetDialogBaseUnits(CpuState&) { return FromHost(GetDialogBaseUnits()); }
uint32_t ServeInvalidateRect(CpuState& cpu) {
  return FromHost(InvalidateRect(ArgHandle(cpu, 1), ArgPointer<const RECT>(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeGetDC(CpuState& cpu) { return FromHost(GetDC(ArgHandle(cpu, 1))); }
uint32_t ServeReleaseDC(CpuState& cpu) { return FromHost(ReleaseDC(ArgHandle(cpu, 1), ArgHandle(cpu, 2))); }
uint32_t ServeSetWindowPos(CpuState& cpu) {
  return FromHost(SetWindowPos(ArgHandle(cpu, 1), ArgHandle(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4),
                               SignedArg(cpu, 5), SignedArg(cpu, 6), Arg(cpu, 7)));
}
uint32_t ServeGetWindowRect(CpuState& cpu) {
  return FromHost(GetWindowRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2)));
}
uint32_t ServeShowWindow(CpuState& cpu) { return FromHost(ShowWindow(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeClientToScreen(CpuState& cpu) {
  return FromHost(ClientToScreen(ArgHandle(cpu, 1), ArgPointer<POINT>(cpu, 2)));
}
uint32_t ServeMoveWindow(CpuState& cpu) {
  return FromHost(MoveWindow(ArgHandle(cpu, 1), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4),
                             SignedArg(cpu, 5), SignedArg(cpu, 6)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::MessageBoxW, ServeMessageBox, Eax::Result},
    {Service::MessageBeep, ServeMessageBeep, Eax::Result},
    {Service::GetSystemMetrics, ServeGetSystemMetrics, Eax::Result},
    {Service::SetWindowTextW, ServeSetWindowText, Eax::Result},
    {Service::UpdateWindow, ServeUpdateWindow, Eax::Result},
    {Service::BeginPaint, ServeBeginPaint, Eax::Result},
    {Service::EndPaint, ServeEndPaint, Eax::Result},
    {Service::GetClientRect, ServeGetClientRect, Eax::Result},
    {Service::GetSysColor, ServeGetSysColor, Eax::Result},
    {Service::FillRect, ServeFillRect, Eax::Result},
    {Service::GetAsyncKeyState, ServeGetAsyncKeyState, Eax::Result},
    {Service::GetDialogBaseUnits, ServeGetDialogBaseUnits, Eax::Result},
    {Service::InvalidateRect, ServeInvalidateRect, Eax::Result},
    {Service::GetDC, ServeGetDC, Eax::Result},
    {Service::ReleaseDC, ServeReleaseDC, Eax::Result},
    {Service::SetWindowPos, ServeSetWindowPos, Eax::Result},
    {Service::GetWindowRect, ServeGetWindowRect, Eax::Result},
    {Service::ShowWindow, ServeShowWindow, Eax::Result},
    {Service::ClientToScreen, ServeClientToScreen, Eax::Result},
    {Service::MoveWindow, ServeMoveWindow, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> WindowCallServiceRows() { return Rows; }
