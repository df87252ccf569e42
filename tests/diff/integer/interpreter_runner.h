// Runs the instruction bytes already written by WriteCode in the interpreter.
#pragma once

#include <cstdint>

#include "tests/diff/integer/run_result.h"

// From the same registers, EFLAGS, EIP and scratch page as RunNative, steps
// until EIP reaches codeEnd, an exception is recorded, EIP leaves the bytes,
// or the step bound is hit.
RunResult RunInterpreter(const MachineState& initial, uint32_t codeEnd, uint32_t scratchSeed);

// The same from a prepared scratch image of DIFF_SCRATCH_SIZE bytes.
RunResult RunInterpreterOnScratch(const MachineState& initial, uint32_t codeEnd, const uint8_t* scratchImage);
