// Registering guest classes, creating windows, and the window words, where
// the window-procedure index of a guest window reads and replaces the guest
// procedure that BridgeWndProc runs.
#include <cstring>

#include "bridge/text_buffers.h"
#include "bridge/window_bridge.h"
#include "bridge/window_rows.h"

namespace {

bool IsAtomValue(uint32_t value) { return value < 0x10000; }

uint32_t ServeRegisterClass(CpuState& cpu) {
  WNDCLASSW* record = ArgPointer<WNDCLASSW>(cpu, 1);
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return RegisterGuestClass(*record);
}

// The guest's WNDCLASSA is copied, not changed; only the class name is
// converted (registration drops the menu name anyway).
uint32_t ServeRegisterClassNarrow(CpuState& cpu) {
  const void* guestRecord = ArgPointer<const void>(cpu, 1);
  if (guestRecord == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSW record;
  static_assert(sizeof record == 40);
  std::memcpy(&record, guestRecord, sizeof record);
  // The menu name goes wide for the class's windows, before the class name
  // takes the shared buffer.
  WCHAR menuName[256];
  const uint32_t menu = GuestAddress(record.lpszMenuName);
  if (!IsAtomValue(menu)) {
    if (ToWide(static_cast<const char*>(GuestPointer(menu)), menuName, 255) == 0) return 0;
    record.lpszMenuName = menuName;
  }
  const uint32_t name = GuestAddress(record.lpszClassName);
  if (!IsAtomValue(name)) {
    // A name that does not fit fails as the host would, never cut short.
    if (ToWide(static_cast<const char*>(GuestPointer(name)), WideBuffer, SharedBufferCount) == 0) return 0;
    record.lpszClassName = WideBuffer;
  }
  return RegisterGuestClass(record, true);
}

uint32_t CreateFromSlots(CpuState& cpu, LPCWSTR className, LPCWSTR windowName) {
  // Every window belongs to HostInstance; slot 11 is kept only for GWL_HINSTANCE.
  const HWND window = CreateGuestWindow(Arg(cpu, 1), className, windowName, Arg(cpu, 4), SignedArg(cpu, 5),
                                        SignedArg(cpu, 6), SignedArg(cpu, 7), SignedArg(cpu, 8), ArgHandle(cpu, 9),
                                        ArgHandle(cpu, 10), ArgHandle(cpu, 12));
  if (window != nullptr && Arg(cpu, 11) != 0) SetPropW(window, GuestInstanceProperty, GuestPointer(Arg(cpu, 11)));
  return FromHost(window);
}

uint32_t ServeCreateWindow(CpuState& cpu) {
  return CreateFromSlots(cpu, ArgPointer<const WCHAR>(cpu, 2), ArgPointer<const WCHAR>(cpu, 3));
}

uint32_t ServeCreateWindowNarrow(CpuState& cpu) {
  const uint32_t className = Arg(cpu, 2);
  const char* windowName = ArgPointer<const char>(cpu, 3);
  LPCWSTR wideClass = static_cast<LPCWSTR>(GuestPointer(className));  // an atom stays an atom
  if (!IsAtomValue(className)) {
    if (ToWide(static_cast<const char*>(GuestPointer(className)), WideBuffer, SharedBufferCount) == 0) return 0;
    wideClass = WideBuffer;
  }
  WCHAR wideName[256];
  if (windowName != nullptr && ToWide(windowName, wideName, 255) == 0) return 0;
  return CreateFromSlots(cpu, wideClass, windowName != nullptr ? wideName : nullptr);
}

// A guest code address must never reach the host as a procedure: on a
// window of a guest class the index reads or replaces the guest procedure;
// any other window refuses it as Windows refuses another process's window.
// A procedure set by SetWindowLongA takes 8-bit text from then on, one set
// by SetWindowLongW wide text, as on Windows.
// A dialog with a guest procedure keeps it in a property; its DWL_DLGPROC
// word holds BridgeDlgProc, a host address the guest must never see.
bool IsGuestDialogProcIndex(HWND window, int index) {
  return index == DWL_DLGPROC && GetPropW(window, GuestDialogProcProperty) != nullptr;
}

uint32_t SetWindowLongFromSlots(CpuState& cpu, bool ansi) {
  HWND window = ArgHandle(cpu, 1);
  const int index = SignedArg(cpu, 2);
  const uint32_t value = Arg(cpu, 3);
  if (IsGuestDialogProcIndex(window, index)) {
    const uint32_t previous = GuestAddress(GetPropW(window, GuestDialogProcProperty));
    // A null procedure leaves every message to the dialog's own handling.
    if (value != 0) {
      SetPropW(window, GuestDialogProcProperty, GuestPointer(value));
    } else {
      RemovePropW(window, GuestDialogProcProperty);
    }
    return previous;
  }
  if (index == GWL_HINSTANCE && IsWindow(window)) {
    // The host's window stays HostInstance's; the program reads back what it set.
    const uint32_t previous = GetPropW(window, GuestInstanceProperty) != nullptr
                                  ? GuestAddress(GetPropW(window, GuestInstanceProperty))
                                  : static_cast<uint32_t>(GetWindowLongW(window, GWL_HINSTANCE));
    SetPropW(window, GuestInstanceProperty, GuestPointer(value));
    return previous;
  }
  if (index != GWL_WNDPROC) return FromHost(SetWindowLongW(window, index, static_cast<LONG>(value)));
  if (!IsGuestClassWindow(window)) {
    if (IsWindow(window))
      SetLastError(ERROR_ACCESS_DENIED);
    else
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (value == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uint32_t previous = GuestAddress(GetPropW(window, GuestProcProperty));
  if (!SetPropW(window, GuestProcProperty, GuestPointer(value))) return 0;
  if (ansi) {
    SetPropW(window, AnsiProcProperty, GuestPointer(1));
  } else {
    RemovePropW(window, AnsiProcProperty);
  }
  return previous;
}

uint32_t ServeSetWindowLong(CpuState& cpu) { return SetWindowLongFromSlots(cpu, false); }
uint32_t ServeSetWindowLongNarrow(CpuState& cpu) { return SetWindowLongFromSlots(cpu, true); }

uint32_t ServeGetWindowLong(CpuState& cpu) {
  HWND window = ArgHandle(cpu, 1);
  const int index = SignedArg(cpu, 2);
  if (IsGuestDialogProcIndex(window, index)) return GuestAddress(GetPropW(window, GuestDialogProcProperty));
  if (index == GWL_HINSTANCE && GetPropW(window, GuestInstanceProperty) != nullptr)
    return GuestAddress(GetPropW(window, GuestInstanceProperty));
  if (index != GWL_WNDPROC) return FromHost(GetWindowLongW(window, index));
  if (!IsGuestClassWindow(window)) {
    if (IsWindow(window))
      SetLastError(ERROR_ACCESS_DENIED);
    else
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return GuestAddress(GetPropW(window, GuestProcProperty));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::SetWindowLongW, ServeSetWindowLong, Eax::Result},
    {Service::GetWindowLongW, ServeGetWindowLong, Eax::Result},
    {Service::SetWindowLongA, ServeSetWindowLongNarrow, Eax::Result},
    {Service::GetWindowLongA, ServeGetWindowLong, Eax::Result},
    {Service::RegisterClassW, ServeRegisterClass, Eax::Result},
    {Service::CreateWindowExW, ServeCreateWindow, Eax::Result},
    {Service::CreateWindowExA, ServeCreateWindowNarrow, Eax::Result},
    {Service::RegisterClassA, ServeRegisterClassNarrow, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> WindowClassServiceRows() { return Rows; }
