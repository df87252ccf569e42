// The rectangle calls, which work on guest RECT records in place.
#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

int Signed(const CpuState& cpu, uint32_t k) { return static_cast<int>(Arg(cpu, k)); }

uint32_t ServeOffsetRect(CpuState& cpu) {
  return FromHost(OffsetRect(ArgPointer<RECT>(cpu, 1), Signed(cpu, 2), Signed(cpu, 3)));
}

uint32_t ServeInflateRect(CpuState& cpu) {
  return FromHost(InflateRect(ArgPointer<RECT>(cpu, 1), Signed(cpu, 2), Signed(cpu, 3)));
}

uint32_t ServeSetRect(CpuState& cpu) {
  return FromHost(SetRect(ArgPointer<RECT>(cpu, 1), Signed(cpu, 2), Signed(cpu, 3), Signed(cpu, 4), Signed(cpu, 5)));
}

// The point is passed by value: x in slot 2, y in slot 3.
uint32_t ServePtInRect(CpuState& cpu) {
  return FromHost(PtInRect(ArgPointer<const RECT>(cpu, 1), POINT{Signed(cpu, 2), Signed(cpu, 3)}));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::OffsetRect, ServeOffsetRect, Eax::Result},
    {Service::InflateRect, ServeInflateRect, Eax::Result},
    {Service::SetRect, ServeSetRect, Eax::Result},
    {Service::PtInRect, ServePtInRect, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> RectangleServiceRows() { return Rows; }
