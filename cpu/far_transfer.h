// Transfers that leave the flat near-call model, and the halt state.
#pragma once

#include "cpu/cpu_state.h"

// Callers have set EIP to the next instruction and called BuildEflags.
void FarJump(CpuState& cpu, bool is32, uint32_t target);
void FarCall(CpuState& cpu, bool is32, uint32_t target);
void FarReturn(CpuState& cpu, bool is32, uint32_t releaseCount);
void InterruptReturn(CpuState& cpu, bool is32);

void EnterHalt(CpuState& cpu);
uint32_t HaltStep(CpuState& cpu);
