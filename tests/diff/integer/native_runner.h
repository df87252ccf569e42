// Runs the instruction bytes already written by WriteCode on the real CPU.
#pragma once

#include <cstdint>

#include "tests/diff/integer/run_result.h"

// Starts at DIFF_CODE_BASE with the registers and EFLAGS of the state (TF
// must be clear: it would trap after the first instruction) on the scratch
// page of the seed, and runs until EIP reaches codeEnd or the code faults.
RunResult RunNative(const MachineState& initial, uint32_t codeEnd, uint32_t scratchSeed);

// The same from a prepared scratch image of DIFF_SCRATCH_SIZE bytes.
RunResult RunNativeOnScratch(const MachineState& initial, uint32_t codeEnd, const uint8_t* scratchImage);
