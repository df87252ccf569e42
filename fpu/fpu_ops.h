// Operations the x87 handlers share: the arithmetic and compare cores, the
// rounding and format conversions, and the register and memory helpers.
#pragma once

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/guest_memory.h"
#include "fpu/fpu_state.h"

// Physical index of the operand slot.
constexpr int32_t FpuOperandSlot = 8;

// Integer indefinite: what the integer stores write for a value they cannot
// represent, as the processor does with the invalid exception masked.
constexpr uint32_t FpuIndefinite16 = 0x8000;
constexpr uint32_t FpuIndefinite32 = 0x80000000u;
constexpr uint64_t FpuIndefinite64 = 0x8000000000000000ull;

// --- registers ---------------------------------------------------------

inline double& FpuSt(FpuState& fpu, int32_t i) { return fpu.regs[FpuStackIndex(fpu, i)]; }

// Register values move as bits where they must stay exact: a double
// returned through the i386 x87 return register quiets a signalling NaN.
inline uint64_t FpuBits(const double& value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return bits;
}
inline void FpuSetBits(double& slot, uint64_t bits) { std::memcpy(&slot, &bits, 8); }
inline void FpuPushBits(FpuState& fpu, uint64_t bits) {
  double value;
  FpuSetBits(value, bits);
  FpuPush(fpu, value);
}

// Sets or clears the status-word bits of mask.
inline void FpuSetFlag(FpuState& fpu, uint32_t mask, bool on) {
  fpu.statusWord = on ? (fpu.statusWord | mask) : (fpu.statusWord & ~mask);
}

// --- guest memory ------------------------------------------------------

// 64-bit quantities are two 32-bit words, the low one at the address.
inline uint64_t FpuRead64(uint32_t address) {
  return static_cast<uint64_t>(MemRead32(address)) | (static_cast<uint64_t>(MemRead32(address + 4)) << 32);
}
inline void FpuWrite64(uint32_t address, uint64_t value) {
  MemWrite32(address, static_cast<uint32_t>(value));
  MemWrite32(address + 4, static_cast<uint32_t>(value >> 32));
}

// Memory operands converted to doubles (exact except the 64-bit integer,
// which rounds to nearest).
double FpuReadReal32(uint32_t address);
double FpuReadInt16(uint32_t address);
double FpuReadInt32(uint32_t address);
double FpuReadInt64(uint32_t address);
void FpuWriteReal32(uint32_t address, double value);

// --- arithmetic and compare --------------------------------------------

// The arithmetic rows of D8, DC and DE by reg: 0 st0 + x, 1 st0 * x,
// 4 st0 - x, 5 x - st0, 6 st0 / x, 7 x / st0. x is the operand or ST(i);
// D8 stores the result in ST0, DC and DE in ST(i).
double FpuCombine(uint32_t reg, double st0, double x);
// Shared arithmetic of the memory forms of D8, DA, DC and DE on ST0 and the
// operand slot.
void FpuOperandArith(CpuState& cpu, uint32_t reg);
// Compares regs[a] (the top) with regs[b] and sets C3, C2 and C0: lower
// 0 0 1, equal 1 0 0, greater 0 0 0, unordered (empty or NaN) 1 1 1.
void FpuCompare(FpuState& fpu, int32_t a, int32_t b);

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

void FpuLoadControlWord(CpuState& cpu, uint32_t address);
void FpuStoreControlWord(CpuState& cpu, uint32_t address);
void FpuStoreStatusWord(CpuState& cpu, uint32_t address);
void FpuStoreStatusToAx(CpuState& cpu);

// Printf-style diagnostics of the FPU; the arguments are discarded.
void FpuTrace(const char* format, ...);
