#pragma once

#include "cpu/cpu_state.h"

// Decodes and executes one guest instruction (with its prefixes).
uint32_t StepInstruction(CpuState& cpu);
