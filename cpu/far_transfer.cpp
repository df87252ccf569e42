#include "cpu/far_transfer.h"

#include "cpu/stack.h"

// Code segments do not exist here: a far CALL pushes 0 for CS and a popped
// CS is discarded. 16-bit forms keep only the low 16 bits of the offset.

static uint32_t Offset(bool is32, uint32_t target) { return is32 ? target : target & 0xFFFF; }

static uint32_t Pop(CpuState& cpu, bool is32) { return is32 ? Pop32(cpu) : Pop16(cpu); }

void FarJump(CpuState& cpu, bool is32, uint32_t target) { cpu.Eip = Offset(is32, target); }

void FarCall(CpuState& cpu, bool is32, uint32_t target) {
  if (is32) {
    Push32(cpu, 0);
    Push32(cpu, cpu.Eip);
  } else {
    Push16(cpu, 0);
    Push16(cpu, cpu.Eip & 0xFFFF);
  }
  cpu.Eip = Offset(is32, target);
}

void FarReturn(CpuState& cpu, bool is32, uint32_t releaseCount) {
  uint32_t eip = Pop(cpu, is32);
  Pop(cpu, is32);  // CS
  cpu.Eip = eip;
  // The release count is an imm16 and is added outside the stack mask.
  cpu.Gpr[ESP] += releaseCount & 0xFFFF;
}

void InterruptReturn(CpuState& cpu, bool is32) {
  uint32_t eip = Pop(cpu, is32);
  Pop(cpu, is32);  // CS
  uint32_t flags = Pop(cpu, is32);
  cpu.Eip = eip;
  if (is32)
    LoadFlags(cpu, flags);
  else
    LoadFlags16(cpu, flags);
}
