// The window calls that pass their slots straight on: message boxes,
// metrics, text, painting, device contexts, position and size.
#include "bridge/window_rows.h"

namespace {

uint32_t ServeMessageBox(CpuState& cpu) {
  return FromHost(MessageBoxW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), ArgPointer<const WCHAR>(cpu, 3), Arg(cpu, 4)));
}
uint32_t ServeMessageBeep(CpuState& cpu) { return FromHost(MessageBeep(Arg(cpu, 1))); }
uint32_t ServeGetSystemMetrics(CpuState& cpu) { return FromHost(GetSystemMetrics(SignedArg(cpu, 1))); }
uint32_t ServeSetWindowText(CpuState& cpu) {
  return FromHost(SetWindowTextW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2)));
}
uint32_t ServeUpdateWindow(CpuState& cpu) { return FromHost(UpdateWindow(ArgHandle(cpu, 1))); }
uint32_t ServeBeginPaint(CpuState& cpu) { return FromHost(BeginPaint(ArgHandle(cpu, 1), ArgPointer<PAINTSTRUCT>(cpu, 2))); }
uint32_t ServeEndPaint(CpuState& cpu) {
  return FromHost(EndPaint(ArgHandle(cpu, 1), ArgPointer<const PAINTSTRUCT>(cpu, 2)));
}
uint32_t ServeGetClientRect(CpuState& cpu) { return FromHost(GetClientRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2))); }
uint32_t ServeGetSysColor(CpuState& cpu) { return FromHost(GetSysColor(SignedArg(cpu, 1))); }
uint32_t ServeFillRect(CpuState& cpu) {
  return FromHost(FillRect(ArgHandle(cpu, 1), ArgPointer<const RECT>(cpu, 2), ArgHandle(cpu, 3)));
}
// A SHORT in a 32-bit register, sign-extended as the host delivers it.
uint32_t ServeGetAsyncKeyState(CpuState& cpu) { return FromHost(static_cast<int32_t>(GetAsyncKeyState(SignedArg(cpu, 1)))); }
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
uint32_t ServeGetWindowRect(CpuState& cpu) { return FromHost(GetWindowRect(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2))); }
uint32_t ServeShowWindow(CpuState& cpu) { return FromHost(ShowWindow(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }
uint32_t ServeClientToScreen(CpuState& cpu) {
  return FromHost(ClientToScreen(ArgHandle(cpu, 1), ArgPointer<POINT>(cpu, 2)));
}
uint32_t ServeMoveWindow(CpuState& cpu) {
  return FromHost(MoveWindow(ArgHandle(cpu, 1), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4),
                             SignedArg(cpu, 5), SignedArg(cpu, 6)));
}

constexpr ServiceRow Rows[] = {
    /*  1 MessageBoxW        */ {1, ServeMessageBox, Eax::Result},
    /*  2 MessageBeep        */ {2, ServeMessageBeep, Eax::Result},
    /*  5 GetSystemMetrics   */ {5, ServeGetSystemMetrics, Eax::Result},
    /* 14 SetWindowTextW     */ {14, ServeSetWindowText, Eax::Result},
    /* 17 UpdateWindow       */ {17, ServeUpdateWindow, Eax::Result},
    /* 18 BeginPaint         */ {18, ServeBeginPaint, Eax::Result},
    /* 19 EndPaint           */ {19, ServeEndPaint, Eax::Result},
    /* 20 GetClientRect      */ {20, ServeGetClientRect, Eax::Result},
    /* 21 GetSysColor        */ {21, ServeGetSysColor, Eax::Result},
    /* 22 FillRect           */ {22, ServeFillRect, Eax::Result},
    /* 23 GetAsyncKeyState   */ {23, ServeGetAsyncKeyState, Eax::Result},
    /* 25 GetDialogBaseUnits */ {25, ServeGetDialogBaseUnits, Eax::Result},
    /* 27 InvalidateRect     */ {27, ServeInvalidateRect, Eax::Result},
    /* 34 GetDC              */ {34, ServeGetDC, Eax::Result},
    /* 35 ReleaseDC          */ {35, ServeReleaseDC, Eax::Result},
    /* 42 SetWindowPos       */ {42, ServeSetWindowPos, Eax::Result},
    /* 44 GetWindowRect      */ {44, ServeGetWindowRect, Eax::Result},
    /* 45 ShowWindow         */ {45, ServeShowWindow, Eax::Result},
    /* 56 ClientToScreen     */ {56, ServeClientToScreen, Eax::Result},
    /* 74 MoveWindow         */ {74, ServeMoveWindow, Eax::Result},
};

}  // namespace

std::span<const ServiceRow> WindowCallServiceRows() { return Rows; }
