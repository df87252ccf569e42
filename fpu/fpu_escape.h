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

// The operation of the P6 register forms that use EFLAGS, which the FPU
// does not hold: FCMOVcc (DA and DB C0-DF) moves when a condition of the
// status flags holds, FCOMI and FUCOMI (DB F0-F7, E8-EF) and FCOMIP and
// FUCOMIP (DF) set ZF, PF and CF. It does nothing and is never called: it
// marks them in the map for the interpreter, which holds EFLAGS and carries
// them out with what follows, and marks the undefined forms below as well.
void FpuUsesEflags(FpuState& fpu, uint32_t modrm, uint32_t address);

// The encodings the processor does not define, which raise the invalid-opcode
// exception there (D9 /1, D9 D1-D7, DE D8, DF E1-E7 and the like, and
// FISTTP, which came after it). The map marks them with FpuUsesEflags too,
// so that one compare in FpuEscape finds every form it hands back; the
// interpreter tells them apart with this, off the hot path.
bool FpuFormUndefined(uint32_t escape, uint32_t modrm);

// Executes the x87 instruction of escape D8+escape; address is the memory
// operand's (modrm < 0xC0) or AX's (modrm from 0xC0 on). False, having done
// nothing, for the forms that use EFLAGS and the undefined ones.
// Inline, so that the interpreter calls the operation itself; the
// operations are compiled for plain double arithmetic in their own files.
inline bool FpuEscape(FpuState& fpu, uint32_t escape, uint32_t modrm, uint32_t address) {
  modrm &= 0xFF;
  const FpuOperation operation = FpuOperations.operation[(escape & 7) * 256 + modrm];
  if (operation == FpuUsesEflags) [[unlikely]]
    return false;
  operation(fpu, modrm, address);
  return true;
}

// Of them, FCOMI, FUCOMI, FCOMIP and FUCOMIP (reg 5 and 6); the rest are
// FCMOVcc.
inline bool FpuComparesIntoEflags(uint32_t modrm) {
  const uint32_t reg = (modrm >> 3) & 7;
  return reg == 5 || reg == 6;
}

// FCMOVcc's condition as the low four bits of the Jcc opcode that tests it:
// DA /0-/3 are B, E, BE and P (2, 4, 6, 10), and DB /0-/3 their negations,
// which are the odd numbers after them.
inline uint32_t FpuMoveCondition(uint32_t escape, uint32_t modrm) {
  constexpr uint8_t Conditions[4] = {0x2, 0x4, 0x6, 0xA};
  return Conditions[(modrm >> 3) & 3] | (escape == 3 ? 1 : 0);
}
// FCMOVcc whose condition holds: ST0 <- ST(rm), value and tag.
void FpuConditionalMove(FpuState& fpu, uint32_t modrm);

// FCOMI and the rest compare ST0 with ST(rm) as FCOM does, but leave C0, C2
// and C3 alone: the result comes back in their places (lower C0, equal C3,
// greater none, unordered all three), which are the bits of the status
// word's high byte that SAHF takes CF, ZF and PF from. C1 is cleared; the DF
// forms pop.
uint32_t FpuCompareForEflags(FpuState& fpu, uint32_t escape, uint32_t modrm);
