// Dialog items: their text, wide and 8-bit, their numbers, and the end of a
// dialog. A text that does not fit fails as the host call would, with
// ERROR_INSUFFICIENT_BUFFER and an empty string, never with part of the text.
#include <cstring>

#include "bridge/text_buffers.h"
#include "bridge/window_rows.h"

namespace {

uint32_t ServeEndDialog(CpuState& cpu) { return FromHost(EndDialog(ArgHandle(cpu, 1), SignedArg(cpu, 2))); }

uint32_t ServeSetDlgItemInt(CpuState& cpu) {
  return FromHost(SetDlgItemInt(ArgHandle(cpu, 1), SignedArg(cpu, 2), Arg(cpu, 3), SignedArg(cpu, 4)));
}

uint32_t ServeGetDlgItemInt(CpuState& cpu) {
  return FromHost(GetDlgItemInt(ArgHandle(cpu, 1), SignedArg(cpu, 2), ArgPointer<BOOL>(cpu, 3), SignedArg(cpu, 4)));
}

uint32_t ServeSetDlgItemTextNarrow(CpuState& cpu) {
  const char* text = ArgPointer<const char>(cpu, 3);
  if (text != nullptr && ToWide(text, WideBuffer, SharedBufferCount) == 0) return 0;
  return FromHost(SetDlgItemTextW(ArgHandle(cpu, 1), SignedArg(cpu, 2), text != nullptr ? WideBuffer : nullptr));
}

uint32_t ServeSetDlgItemText(CpuState& cpu) {
  return FromHost(SetDlgItemTextW(ArgHandle(cpu, 1), SignedArg(cpu, 2), ArgPointer<const WCHAR>(cpu, 3)));
}

// Through WideBuffer into the guest's bytes; EAX is the length found there.
uint32_t ServeGetDlgItemTextNarrow(CpuState& cpu) {
  HWND dialog = ArgHandle(cpu, 1);
  const int item = SignedArg(cpu, 2);
  char* buffer = ArgPointer<char>(cpu, 3);
  const int size = SignedArg(cpu, 4);
  if (buffer == nullptr || size <= 0) return 0;
  const UINT length = GetDlgItemTextW(dialog, item, WideBuffer, SharedBufferCount);
  // GetDlgItemTextW cuts a long text without a word: ask the item its length.
  if (length + 1 >= static_cast<UINT>(SharedBufferCount) &&
      GetWindowTextLengthW(GetDlgItem(dialog, item)) >= SharedBufferCount) {
    buffer[0] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (length == 0) WideBuffer[0] = 0;  // a missing item leaves the buffer as it was
  if (ToNarrow(WideBuffer, buffer, size) == 0) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<uint32_t>(std::strlen(buffer));
}

uint32_t ServeGetDlgItemText(CpuState& cpu) {
  return FromHost(GetDlgItemTextW(ArgHandle(cpu, 1), SignedArg(cpu, 2), ArgPointer<WCHAR>(cpu, 3), SignedArg(cpu, 4)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::EndDialog, ServeEndDialog, Eax::Result},
    {Service::SetDlgItemInt, ServeSetDlgItemInt, Eax::Result},
    {Service::GetDlgItemInt, ServeGetDlgItemInt, Eax::Result},
    {Service::SetDlgItemTextA, ServeSetDlgItemTextNarrow, Eax::Result},
    {Service::SetDlgItemTextW, ServeSetDlgItemText, Eax::Result},
    {Service::GetDlgItemTextA, ServeGetDlgItemTextNarrow, Eax::Result},
    {Service::GetDlgItemTextW, ServeGetDlgItemText, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> DialogServiceRows() { return Rows; }
