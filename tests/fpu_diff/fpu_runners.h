// The two executions of a sequence written by WriteSequence: on this
// machine's x87 and in the interpreter, from the data area PrepareData left.
#pragma once

#include <cstdint>
#include <string>

#include "tests/fpu_diff/fpu_layout.h"

struct FpuRunResult {
  bool completed = false;  // false: the interpreter left the sequence or ran too long
  std::string problem;     // why it did not complete
  uint8_t data[FpuCompareSize];
};

// Maps the code and data pages and writes the trampoline; an empty string on
// success, otherwise what failed. Safe to call repeatedly.
std::string MapFpuAreas();

// Calls the sequence through the trampoline, which saves the host's x87 state
// with FNSAVE and restores it with FRSTOR.
FpuRunResult RunFpuNative();

// Steps a fresh context (InitCpu, FpuInit) from FpuSequenceBase until EIP is
// the sequence's RET at end.
FpuRunResult RunFpuInterpreter(uint32_t end);
