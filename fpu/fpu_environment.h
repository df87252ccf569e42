// The images FLDENV/FNSTENV (28 bytes) and FRSTOR/FNSAVE (108 bytes) read
// and write, in the 32-bit layout. The state image is the environment
// followed by ST(0) to ST(7) as 80-bit numbers.
#pragma once

#include <cstdint>

#include "fpu/fpu_state.h"

constexpr uint32_t FpuEnvironmentBytes = 28;
constexpr uint32_t FpuStateBytes = FpuEnvironmentBytes + 80;

void FpuStoreEnvironment(FpuState& fpu, uint32_t address);
void FpuLoadEnvironment(FpuState& fpu, uint32_t address);
void FpuStoreState(FpuState& fpu, uint32_t address);
void FpuLoadState(FpuState& fpu, uint32_t address);

// FBLD's conversion: the packed decimal at address pushed as a number.
void FpuLoadBcd(FpuState& fpu, uint32_t address);
