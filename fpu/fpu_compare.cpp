// The compare core of FCOM, FCOMP, FCOMPP, FICOM, FUCOM, FTST and the
// aliases: C3, C2 and C0 from two registers.
#include "fpu/fpu_ops.h"

namespace {

constexpr uint32_t CompareBits = FpuC3 | FpuC2 | FpuC0;

}  // namespace

void FpuCompare(FpuState& fpu, int32_t a, int32_t b) {
  const double x = fpu.regs[a];
  const double y = fpu.regs[b];
  uint32_t result;
  if (fpu.tags[a] != TagValid || fpu.tags[b] != TagValid)
    result = CompareBits;  // an empty operand reports unordered
  else if (x == y)
    result = FpuC3;  // +0.0 and -0.0 are equal
  else if (x < y)
    result = FpuC0;
  else if (x > y)
    result = 0;
  else
    // A NaN is unordered, as on the processor: compiled code tests C2 for
    // isnan (x != x) and must not see a NaN as greater than everything.
    result = CompareBits;
  fpu.statusWord = (fpu.statusWord & ~CompareBits) | result;
}
