// The x87's rules for a NaN result, on the operands' bits.
#include "fpu/fpu_nan.h"

#include <cstring>

#include "fpu/fpu_ops.h"

namespace {

constexpr uint64_t SignificandMask = 0x000FFFFFFFFFFFFFull;

// A 32-bit NaN as a double: sign, payload at the top of the significand.
uint64_t WidenNaN32(uint32_t bits) {
  return (static_cast<uint64_t>(bits & 0x80000000u) << 32) | FpuInfinityBits |
         (static_cast<uint64_t>(bits & 0x007FFFFFu) << 29);
}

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

void FpuStoreNaNResult(FpuState& fpu, int32_t dest, int32_t other) {
  uint64_t st0;
  uint64_t x;
  std::memcpy(&st0, &fpu.regs[fpu.top], 8);
  std::memcpy(&x, &fpu.regs[other], 8);
  const uint64_t result = FpuNaNResult(st0, x);
  std::memcpy(&fpu.regs[dest], &result, 8);
}

void FpuStoreNaNResultAndPop(FpuState& fpu, int32_t dest) {
  FpuStoreNaNResult(fpu, dest, dest);
  FpuPop(fpu);
}

void FpuOperandArithNaN32(FpuState& fpu, uint32_t bits, uint32_t reg) {
  FpuSetBits(fpu.regs[FpuOperandSlot], WidenNaN32(bits));
  FpuOperandArith(fpu, reg);
}

void FpuPushNaN32(FpuState& fpu, uint32_t bits) { FpuPushBits(fpu, WidenNaN32(bits) | FpuQuietBit); }

void FpuStoreNaN32(FpuState& fpu, uint32_t address, bool pop) {
  const uint64_t wide = FpuBits(FpuTop(fpu));
  const uint32_t sign = static_cast<uint32_t>(wide >> 32) & 0x80000000u;
  MemWrite32(address, sign | 0x7FC00000u | (static_cast<uint32_t>(wide >> 29) & 0x003FFFFFu));
  if (pop) FpuDiscardTop(fpu);
}
