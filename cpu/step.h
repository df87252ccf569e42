#pragma once

#include "cpu/cpu_state.h"

// Decodes and executes one guest instruction (with its prefixes).
uint32_t StepInstruction(CpuState& cpu);

// The driver loop: RunSlice until EIP equals the sentinel, testing EIP after
// every slice. Each slice calls the routine in Step, fetched anew every time
// as RunSlice does; when that is StepInstruction its body runs inline, so
// the common slice costs no call.
void RunUntilEip(CpuState& cpu, uint32_t sentinel);
