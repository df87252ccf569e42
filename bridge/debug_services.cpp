// Debug output: one line of the guest's text on the platform's debug output.
#include "bridge/service_rows.h"
#include "bridge/text_buffers.h"

namespace {

uint32_t ServeDebugTextNarrow(CpuState& cpu) {
  // Text that does not convert into WideBuffer (over 1022 bytes, or null) is
  // not written: the buffer would still hold an older text.
  if (ToWide(ArgPointer<const char>(cpu, 1), WideBuffer, SharedBufferCount) != 0) OutputDebugStringW(WideBuffer);
  return 0;
}

uint32_t ServeDebugText(CpuState& cpu) {
  OutputDebugStringW(ArgPointer<const WCHAR>(cpu, 1));
  return 0;
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::OutputDebugStringA, ServeDebugTextNarrow, Eax::Unchanged},
    {Service::OutputDebugStringW, ServeDebugText, Eax::Unchanged},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> DebugServiceRows() { return Rows; }
