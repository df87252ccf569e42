// The LOOP family, ENTER and LEAVE.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/stack.h"
#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself (branch not
// taken): the stores of these opcodes jump unconditionally, and under 0x66
// even a jump by 0 would cut EIP to 16 bits.
inline bool LoopOp(CpuState& cpu, DecodeState& d) {
  // The counter is ECX or, under 0x67, CX with the upper half kept.
  const uint32_t mask = d.addressSize32 ? 0xFFFFFFFFu : 0xFFFFu;
  uint32_t counter = cpu.Gpr[ECX] & mask;
  bool taken;
  if (d.desc.op == Op::Jcxz) {  // JCXZ/JECXZ: no decrement
    taken = counter == 0;
  } else {
    counter = (counter - 1) & mask;
    cpu.Gpr[ECX] = (cpu.Gpr[ECX] & ~mask) | counter;
    // clang-format off
    switch (d.desc.op) {
      case Op::Loop: taken = counter != 0; break;
      case Op::Loope: taken = counter != 0 && GetZeroFlag(cpu) != 0; break;
      default: taken = counter != 0 && GetZeroFlag(cpu) == 0; break;  // LOOPNE
    }
    // clang-format on
  }
  if (!taken) {
    EndInstruction(cpu, d.next);
    return false;
  }
  return true;
}

// ENTER works on the 32-bit stack whatever the operand size: ESP and EBP
// arithmetic is on all 32 bits, addresses are SS base + ESP.
inline uint32_t ReadStackSlot(uint32_t address, uint32_t size) {
  return size == 4 ? MemRead32(address) : MemRead16(address);
}
inline void WriteStackSlot(uint32_t address, uint32_t size, uint32_t value) {
  if (size == 4)
    MemWrite32(address, value);
  else
    MemWrite16(address, value);
}

// d.A is the frame size, d.B the nesting level.
inline void EnterFrame(CpuState& cpu, DecodeState& d, bool is32) {
  const uint32_t s = is32 ? 4 : 2;
  const uint32_t size = d.A;
  const uint32_t level = d.B & 31;
  const uint32_t ss = SegmentBase(cpu, SegSS);
  uint32_t& esp = cpu.Gpr[ESP];
  uint32_t& ebp = cpu.Gpr[EBP];

  const uint32_t frame = esp - s;
  esp = frame;
  WriteStackSlot(ss + esp, s, ebp);
  // The display: the frame pointers of the enclosing levels, copied from the
  // old frame.
  for (uint32_t i = 1; i < level; ++i) {
    ebp -= s;
    esp -= s;
    WriteStackSlot(ss + esp, s, ReadStackSlot(ss + ebp, s));
  }
  if (level > 0) {
    esp -= s;
    WriteStackSlot(ss + esp, s, frame);
  }
  if (is32)
    ebp = frame;
  else
    SetReg16(cpu, EBP, frame);
  esp -= size;
}

inline void LeaveFrame(CpuState& cpu, bool is32) {
  cpu.Gpr[ESP] = (cpu.Gpr[ESP] & ~cpu.StackMask) | (cpu.Gpr[EBP] & cpu.StackMask);
  if (is32)
    cpu.Gpr[EBP] = Pop32(cpu);
  else
    SetReg16(cpu, EBP, Pop16(cpu));
}
