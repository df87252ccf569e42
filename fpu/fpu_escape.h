#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"

// One x87 operation; memory forms use the address, register forms ignore it.
using FpuOperation = void (*)(CpuState& cpu, uint32_t modrm, uint32_t address);

// The operation of every escape number (high byte) and ModRM byte (low).
struct FpuEscapeMap {
  FpuOperation operation[8 * 256];
};
extern const FpuEscapeMap FpuOperations;

// Executes the x87 instruction of escape D8+escape; address is the linear
// address of the memory operand (meaningful only when modrm < 0xC0).
// Inline, so that the interpreter calls the operation itself; the
// operations are compiled for plain double arithmetic in their own files.
inline void FpuEscape(CpuState& cpu, uint32_t escape, uint32_t modrm, uint32_t address) {
  modrm &= 0xFF;
  FpuOperations.operation[(escape & 7) * 256 + modrm](cpu, modrm, address);
}
