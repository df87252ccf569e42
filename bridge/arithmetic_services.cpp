// MulDiv as the guest's programs were built against it: a 32-bit product.
#include "bridge/service_rows.h"

namespace {

// The product wraps at 32 bits before the division, and the quotient is
// truncated toward zero. A divisor of 0 gives -1, as the Win32 call does.
uint32_t ServeMultiplyDivide(CpuState& cpu) {
  const int32_t product = static_cast<int32_t>(Arg(cpu, 1) * Arg(cpu, 2));
  const int32_t divisor = static_cast<int32_t>(Arg(cpu, 3));
  if (divisor == 0) return 0xFFFFFFFF;
  // In 64 bits, so that INT32_MIN / -1 is defined: its low half is 0x80000000.
  return static_cast<uint32_t>(static_cast<int64_t>(product) / divisor);
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::MulDiv, ServeMultiplyDivide, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> ArithmeticServiceRows() { return Rows; }
