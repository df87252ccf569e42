// The two executions of a sequence written by WriteSequence: on this
// machine's x87 and in the interpreter, from the data area PrepareData left.
#pragma once

#include <cstdint>
#include <string>

#include "tests/diff/common/run_end.h"
#include "tests/diff/fpu/fpu_layout.h"

// The end of the run and the compared part of the data area it left.
struct FpuRunResult : RunEnd {
  uint8_t data[FpuCompareSize];
};

// Maps the code and data pages; an empty string on success, otherwise what
// failed. Safe to call repeatedly.
std::string MapFpuAreas();

// x86 hosts only. Calls the sequence through a trampoline at FpuCodeBase,
// which saves the host's x87 state with FNSAVE and restores it with FRSTOR,
// under the fault guard; end is the address of the sequence's RET.
FpuRunResult RunFpuNative(uint32_t end);

// Steps a fresh context (InitCpu, FpuInit) from FpuSequenceBase until EIP is
// the sequence's RET at end.
FpuRunResult RunFpuInterpreter(uint32_t end);
