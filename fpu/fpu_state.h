// The x87 unit of one CPU context: eight registers used as a circular stack,
// an operand slot, tags, control and status words, all on IEEE doubles.
#pragma once

#include <cstdint>

constexpr int32_t TagValid = 0;
constexpr int32_t TagEmpty = 3;

// Condition-code and TOP bits of the status word.
constexpr uint32_t FpuC0 = 0x0100;
constexpr uint32_t FpuC1 = 0x0200;
constexpr uint32_t FpuC2 = 0x0400;
constexpr uint32_t FpuTopMask = 0x3800;
constexpr uint32_t FpuC3 = 0x4000;

struct FpuState {
  double regs[9];  // regs[8] is the operand slot of memory forms
  int32_t tags[9];
  uint32_t controlWord;  // 16 bits as last loaded
  int32_t roundingControl;
  uint32_t statusWord;  // its TOP field is refreshed only by FpuStatusImage
  int32_t top;
};

void FpuInit(FpuState& fpu);
void FpuPush(FpuState& fpu, double value);
void FpuPop(FpuState& fpu);
uint32_t FpuStatusImage(FpuState& fpu);

// A register's value (the bits of its double) as the 80-bit number at
// `address`, and back, as FSTP m80 and FLD m80 convert it.
void FpuWriteExtendedBits(uint32_t address, uint64_t bits);
uint64_t FpuReadExtendedBits(uint32_t address);

// Physical index of ST(i).
inline int32_t FpuStackIndex(const FpuState& fpu, int32_t i) { return (fpu.top + i) & 7; }
