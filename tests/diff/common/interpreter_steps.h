// The interpreter's side of a differential run: a fresh context stepped over
// the bytes at a fixed address until it reaches their end.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"
#include "tests/diff/common/run_end.h"

// InitCpu and FpuInit, EIP at eip, no exception recorded, and no lazy flags
// left over from a run that crashed inside an instruction.
void StartInterpreterCpu(CpuState& cpu, uint32_t eip);

// Steps until EIP reaches codeEnd, an exception is recorded, EIP leaves
// codeBase..codeEnd, or stepBound steps are done, under the fault guard so
// that an interpreter that touches an unmapped page or never returns fails
// its case instead of the test program. The end's EIP is the context's.
RunEnd StepToEnd(CpuState& cpu, uint32_t codeBase, uint32_t codeEnd, uint32_t stepBound);

// The same run in the step's own loop (RunUntilEip with codeEnd as its
// sentinel), whose handlers are compiled apart from the ones a single step
// calls; for runs that stepping completed. False when it crashed or ran past
// the time limit.
bool LoopToEnd(CpuState& cpu, uint32_t codeEnd);
