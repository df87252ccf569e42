// The compare core of FCOM, FCOMP, FCOMPP, FICOM, FUCOM, FTST, FCOMI and the
// aliases: C3, C2 and C0 from two registers. Inline: compiled code compares
// in every loop condition.
#pragma once

#include <cstdint>

#include "fpu/fpu_state.h"

constexpr uint32_t FpuCompareBits = FpuC3 | FpuC2 | FpuC0;

// Compares regs[a] (the top) with regs[b]: C3, C2 and C0 as they would be
// set, lower 0 0 1, equal 1 0 0, greater 0 0 0, unordered (empty or NaN)
// 1 1 1.
inline uint32_t FpuCompareResult(const FpuState& fpu, int32_t a, int32_t b) {
  static_assert(TagValid == 0, "one test finds either tag empty");
  const double x = fpu.regs[a];
  const double y = fpu.regs[b];
  if ((fpu.tags[a] | fpu.tags[b]) != TagValid) return FpuCompareBits;  // an empty operand reports unordered
  if (x == y) return FpuC3;                                            // +0.0 and -0.0 are equal
  if (x < y) return FpuC0;
  if (x > y) return 0;
  // A NaN is unordered, as on the processor: compiled code tests C2 for
  // isnan (x != x) and must not see a NaN as greater than everything.
  return FpuCompareBits;
}

// The compare into the status word.
inline void FpuCompare(FpuState& fpu, int32_t a, int32_t b) {
  fpu.statusWord = (fpu.statusWord & ~FpuCompareBits) | FpuCompareResult(fpu, a, b);
}
