#pragma once

#include <cstdint>

#include "fpu/fpu_state.h"

// One x87 operation. Memory forms get the linear address of their operand;
// register forms get the address of the context's AX instead, the one
// integer register an x87 instruction writes (FNSTSW AX, as a 16-bit store).
using FpuOperation = void (*)(FpuState& fpu, uint32_t modrm, uint32_t address);

// The operation of every escape number (high byte) and ModRM byte (low).
struct FpuEscapeMap {
  FpuOperation operation[8 * 256];
};
extern const FpuEscapeMap FpuOperations;

// Executes the x87 instruction of escape D8+escape; address is the memory
// operand's (modrm < 0xC0) or AX's (modrm from 0xC0 on).
// Inline, so that the interpreter calls the operation itself; the
// operations are compiled for plain double arithmetic in their own files.
inline void FpuEscape(FpuState& fpu, uint32_t escape, uint32_t modrm, uint32_t address) {
  modrm &= 0xFF;
  FpuOperations.operation[(escape & 7) * 256 + modrm](fpu, modrm, address);
}
