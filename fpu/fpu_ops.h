// Operations the x87 handlers share: the arithmetic and compare cores, the
// rounding and format conversions, and the register and memory helpers.
// The hot ones are inline: each instruction is one table call, and a call
// on i386 passes doubles through memory and returns them on the x87 stack.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fpu/fpu_compare.h"
#include "fpu/fpu_nan.h"
#include "fpu/fpu_state.h"
#include "memory/guest_memory.h"

// Physical index of the operand slot.
constexpr int32_t FpuOperandSlot = 8;

// Integer indefinite: what the integer stores write for a value they cannot
// represent, as the processor does with the invalid exception masked.
constexpr uint32_t FpuIndefinite16 = 0x8000;
constexpr uint32_t FpuIndefinite32 = 0x80000000u;
constexpr uint64_t FpuIndefinite64 = 0x8000000000000000ull;

// --- registers ---------------------------------------------------------

// ST(0) needs no wrap: top is always 0..7.
inline double& FpuTop(FpuState& fpu) { return fpu.regs[fpu.top]; }
inline double& FpuSt(FpuState& fpu, int32_t i) { return fpu.regs[FpuStackIndex(fpu, i)]; }

// Register values move as bits where they must stay exact: a double
// returned through the i386 x87 return register quiets a signalling NaN.
inline uint64_t FpuBits(const double& value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return bits;
}
inline void FpuSetBits(double& slot, uint64_t bits) { std::memcpy(&slot, &bits, 8); }

// FpuPush and FpuPop, inline for the handlers.
inline void FpuPushValue(FpuState& fpu, double value) {
  const int32_t top = (fpu.top - 1) & 7;
  fpu.top = top;
  fpu.tags[top] = TagValid;
  fpu.regs[top] = value;
}
inline void FpuPushBits(FpuState& fpu, uint64_t bits) {
  const int32_t top = (fpu.top - 1) & 7;
  fpu.top = top;
  fpu.tags[top] = TagValid;
  FpuSetBits(fpu.regs[top], bits);
}
inline void FpuDiscardTop(FpuState& fpu) {
  fpu.tags[fpu.top] = TagEmpty;
  fpu.top = (fpu.top + 1) & 7;
}

// Sets or clears the status-word bits of mask.
inline void FpuSetFlag(FpuState& fpu, uint32_t mask, bool on) {
  fpu.statusWord = on ? (fpu.statusWord | mask) : (fpu.statusWord & ~mask);
}

// --- guest memory ------------------------------------------------------

// 64-bit quantities: the low word at the address, the high one at + 4,
// which on a little-endian host is one 8-byte copy.
inline uint64_t FpuRead64(uint32_t address) {
  uint64_t value;
  std::memcpy(&value, GuestPointer(address), 8);
  return value;
}
inline void FpuWrite64(uint32_t address, uint64_t value) { std::memcpy(GuestPointer(address), &value, 8); }

// 32-bit reals widen exactly. A NaN is widened by its bits, out of line: a
// signalling one stays signalling in the operand slot (the host's
// conversion would quiet it), so that the arithmetic forms can let a QNaN
// in ST0 win over it as the x87 does; FLD quiets it.
inline bool FpuIsNaN32(uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }
inline double FpuWidenReal32(uint32_t bits) {
  float single;
  std::memcpy(&single, &bits, 4);
  return static_cast<double>(single);
}

// The D8 memory forms with a NaN operand: the operand slot, then the
// arithmetic of reg.
void FpuOperandArithNaN32(FpuState& fpu, uint32_t bits, uint32_t reg);
void FpuPushNaN32(FpuState& fpu, uint32_t bits);
// FLD m32real.
inline void FpuLoadReal32(FpuState& fpu, uint32_t address) {
  const uint32_t bits = MemRead32(address);
  if (FpuIsNaN32(bits)) [[unlikely]]
    return FpuPushNaN32(fpu, bits);
  FpuPushValue(fpu, FpuWidenReal32(bits));
}

// Integer operands converted to doubles (exact except the 64-bit integer,
// which rounds to nearest).
inline double FpuReadInt16(uint32_t address) { return static_cast<int16_t>(MemRead16(address)); }
inline double FpuReadInt32(uint32_t address) { return static_cast<int32_t>(MemRead32(address)); }
inline double FpuReadInt64(uint32_t address) { return static_cast<double>(static_cast<int64_t>(FpuRead64(address))); }

// IEEE narrowing: round to nearest, an infinity beyond the single range.
// Not for a NaN: FpuStoreNaN32 narrows that by its bits, which the hosts'
// conversions need not do alike.
inline void FpuWriteReal32(uint32_t address, double value) {
  const float single = static_cast<float>(value);
  std::memcpy(GuestPointer(address), &single, 4);
}
// FST and FSTP m32real of a NaN in ST0: its sign and the top of its payload,
// quieted; then the pop if pop.
void FpuStoreNaN32(FpuState& fpu, uint32_t address, bool pop);

// --- arithmetic and compare --------------------------------------------

// The arithmetic rows of D8, DC and DE by reg: 0 st0 + x, 1 st0 * x,
// 4 st0 - x, 5 x - st0, 6 st0 / x, 7 x / st0, with x = regs[other], into
// regs[dest], which is the top or other; then the pop of DE. A NaN result
// is rebuilt by the x87's rules in a call of its own, the last thing the
// handler does, so that ordinary values pay only the test.
template <uint32_t Reg, bool Pop>
inline void FpuArith(FpuState& fpu, int32_t dest, int32_t other) {
  static_assert(Reg != 2 && Reg != 3, "2 and 3 are the compare rows");
  const double st0 = fpu.regs[fpu.top];
  const double x = fpu.regs[other];
  double result;
  if constexpr (Reg == 0) result = st0 + x;
  if constexpr (Reg == 1) result = st0 * x;
  if constexpr (Reg == 4) result = st0 - x;
  if constexpr (Reg == 5) result = x - st0;
  if constexpr (Reg == 6) result = st0 / x;
  if constexpr (Reg == 7) result = x / st0;
  if (std::isnan(result)) [[unlikely]] {
    if constexpr (Pop) return FpuStoreNaNResultAndPop(fpu, dest);
    return FpuStoreNaNResult(fpu, dest, other);
  }
  fpu.regs[dest] = result;
  if constexpr (Pop) FpuDiscardTop(fpu);
}
// Shared arithmetic of the memory forms of D8, DA, DC and DE on ST0 and the
// operand slot.
void FpuOperandArith(FpuState& fpu, uint32_t reg);

// --- conversions -------------------------------------------------------

double FpuRoundToIntegral(const FpuState& fpu, double value);
// ST0 rounded under the rounding control, as the integer the store writes.
uint32_t FpuToInt16(const FpuState& fpu, double value);
uint32_t FpuToInt32(const FpuState& fpu, double value);
uint64_t FpuToInt64(const FpuState& fpu, double value);
void FpuLoadExtended(FpuState& fpu, uint32_t address);
void FpuStoreExtended(FpuState& fpu, uint32_t address);
void FpuStoreBcd(FpuState& fpu, uint32_t address);

// --- control and status words ------------------------------------------

void FpuLoadControlWord(FpuState& fpu, uint32_t address);
void FpuStoreControlWord(FpuState& fpu, uint32_t address);
void FpuStoreStatusWord(FpuState& fpu, uint32_t address);

// Printf-style diagnostics of the FPU; the arguments are discarded.
void FpuTrace(const char* format, ...);
