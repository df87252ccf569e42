// The x87's rules for a NaN result, on the operands' bits.
#include "fpu/fpu_nan.h"

namespace {

constexpr uint64_t SignificandMask = 0x000FFFFFFFFFFFFFull;

bool IsQuiet(uint64_t bits) { return (bits & FpuQuietBit) != 0; }

uint64_t Propagate(uint64_t a, uint64_t b) {
  if (IsQuiet(a) != IsQuiet(b)) return IsQuiet(a) ? a : b;
  const uint64_t significandA = a & SignificandMask;
  const uint64_t significandB = b & SignificandMask;
  if (significandA != significandB) return (significandA > significandB ? a : b) | FpuQuietBit;
  return ((a & FpuSignBit) == 0 ? a : b) | FpuQuietBit;  // the same NaN but for the sign: the positive one
}

}  // namespace

uint64_t FpuNaNResult(uint64_t a) { return FpuIsNaNBits(a) ? (a | FpuQuietBit) : FpuIndefiniteBits; }

uint64_t FpuNaNResult(uint64_t a, uint64_t b) {
  const bool nanA = FpuIsNaNBits(a);
  const bool nanB = FpuIsNaNBits(b);
  if (nanA && nanB) return Propagate(a, b);
  if (nanA) return a | FpuQuietBit;
  if (nanB) return b | FpuQuietBit;
  return FpuIndefiniteBits;
}
