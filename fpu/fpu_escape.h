#pragma once

#include "cpu/cpu_state.h"

// Executes the x87 instruction of escape D8+escape; address is the linear
// address of the memory operand (meaningful only when modrm < 0xC0).
void FpuEscape(CpuState& cpu, uint32_t escape, uint32_t modrm, uint32_t address);
