// The two formatting services. Their stubs are variadic: the arguments
// after the format are the guest's stack slots from slot 3 on, and the
// platform's formatters read them there as a Windows x86 va_list.
#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

uint32_t ServeWideFormat(CpuState& cpu) {
  return FromHost(wvsprintfW(ArgPointer<WCHAR>(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), SlotAddress(cpu, 3)));
}

uint32_t ServeNarrowFormat(CpuState& cpu) {
  return FromHost(PlatformVsprintf(ArgPointer<char>(cpu, 1), ArgPointer<const char>(cpu, 2), SlotAddress(cpu, 3)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::wsprintfW, ServeWideFormat, Eax::Result},
    {Service::sprintf, ServeNarrowFormat, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> FormatServiceRows() { return Rows; }
