// The x87 environment and state images of FLDENV, FNSTENV, FRSTOR and
// FNSAVE, in their 32-bit protected-mode layout: control, status and tag
// words in the low halves of three doublewords (the high halves read
// 0xFFFF, as the processor writes them), the instruction and operand
// pointers, and for the state the eight registers from ST(0) on, 80 bits
// each. The state image is also the CONTEXT's FLOATING_SAVE_AREA.
#include "fpu/fpu_environment.h"

#include <cstring>

#include "fpu/fpu_ops.h"

namespace {

constexpr uint32_t HighHalf = 0xFFFF0000u;

// The full tag of a physical register: 00 valid, 01 zero, 10 special
// (infinity, NaN), 11 empty. A denormal double is a normal 80-bit number.
uint32_t FullTag(const FpuState& fpu, int32_t physical) {
  if (fpu.tags[physical] == TagEmpty) return 3;
  const uint64_t magnitude = FpuBits(fpu.regs[physical]) & 0x7FFFFFFFFFFFFFFFull;
  if (magnitude == 0) return 1;
  if ((magnitude >> 52) == 0x7FF) return 2;
  return 0;
}

}  // namespace

void FpuStoreEnvironment(FpuState& fpu, uint32_t address) {
  uint32_t tags = 0;
  for (int32_t physical = 0; physical < 8; ++physical) tags |= FullTag(fpu, physical) << (2 * physical);
  MemWrite32(address + 0, (fpu.controlWord & 0xFFFF) | HighHalf);
  MemWrite32(address + 4, FpuStatusImage(fpu) | HighHalf);
  MemWrite32(address + 8, tags | HighHalf);
  // The last instruction's and operand's addresses are not tracked: every
  // x87 instruction would pay for them, and only exception handlers of
  // unmasked x87 exceptions, which Tarn does not raise, read them.
  MemWrite32(address + 12, 0);
  MemWrite32(address + 16, 0);
  MemWrite32(address + 20, 0);
  MemWrite32(address + 24, HighHalf);
}

void FpuLoadEnvironment(FpuState& fpu, uint32_t address) {
  const uint32_t control = MemRead32(address + 0) & 0xFFFF;
  const uint32_t status = MemRead32(address + 4) & 0xFFFF;
  const uint32_t tags = MemRead32(address + 8) & 0xFFFF;
  fpu.controlWord = control;
  fpu.roundingControl = static_cast<int32_t>((control >> 10) & 3);
  fpu.statusWord = status;
  fpu.top = static_cast<int32_t>((status >> 11) & 7);
  // Only "empty" matters here: a register's value says the rest.
  for (int32_t physical = 0; physical < 8; ++physical)
    fpu.tags[physical] = ((tags >> (2 * physical)) & 3) == 3 ? TagEmpty : TagValid;
}

void FpuStoreState(FpuState& fpu, uint32_t address) {
  FpuStoreEnvironment(fpu, address);
  for (int32_t i = 0; i < 8; ++i) FpuWriteExtendedBits(address + FpuEnvironmentBytes + 10 * i, FpuBits(FpuSt(fpu, i)));
}

void FpuLoadState(FpuState& fpu, uint32_t address) {
  // Read every register before the state changes, so that a fault on the
  // image leaves the FPU as it was.
  uint64_t registers[8];
  for (int32_t i = 0; i < 8; ++i) registers[i] = FpuReadExtendedBits(address + FpuEnvironmentBytes + 10 * i);
  FpuLoadEnvironment(fpu, address);
  for (int32_t i = 0; i < 8; ++i) FpuSetBits(FpuSt(fpu, i), registers[i]);
}

// Eighteen digits, two per byte with the low digit in the low nibble, and
// the sign in bit 7 of byte 9; the other bits of byte 9 are ignored. A
// nibble above 9 counts as its value, as on the processor.
void FpuLoadBcd(FpuState& fpu, uint32_t address) {
  uint64_t magnitude = 0;
  for (int32_t k = 8; k >= 0; --k) {
    const uint32_t byte = MemRead8(address + k);
    magnitude = magnitude * 100 + (byte >> 4) * 10 + (byte & 0xF);
  }
  const bool negative = (MemRead8(address + 9) & 0x80) != 0;
  const double value = static_cast<double>(magnitude);
  FpuPushValue(fpu, negative ? -value : value);
}
