// The system groups 0F 00 and 0F 01, control and debug register moves, LAR,
// LSL, ARPL. The guest runs flat and unprivileged in spirit:
// these are accepted from any code and do nothing, or next to nothing.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/step_decode.h"

// No descriptor tables, task register or segment descriptors exist, so the
// values that would come from them are fixed at 0.
constexpr uint32_t TaskRegisterValue = 0;     // STR
constexpr uint32_t DescriptorTableLimit = 0;  // SGDT, SIDT
constexpr uint32_t DescriptorTableBase = 0;   // SGDT, SIDT
constexpr uint32_t SegmentAccessValue = 0;    // LAR, LSL

// Ends an instruction whose operand would only be written back unchanged.
inline bool EndWithoutStore(CpuState& cpu, DecodeState& d) {
  EndInstruction(cpu, d.next);
  return false;
}

// 0F 00: A is E16; the store writes A back to E16.
inline bool SystemGroup00(CpuState& cpu, DecodeState& d) {
  // clang-format off
  switch (d.reg) {
    case 0: d.A = ReadLdtSelector(cpu); return true;  // SLDT
    case 1: d.A = TaskRegisterValue; return true;     // STR
    case 4:  // VERR
    case 5:  // VERW: ZF is left as it was
      BuildEflags(cpu);
      return EndWithoutStore(cpu, d);
    default:  // LLDT, LTR (no effect); /6, /7
      return EndWithoutStore(cpu, d);
  }
  // clang-format on
}

// 0F 01: A is E16; the store writes A back to E16.
inline bool SystemGroup01(CpuState& cpu, DecodeState& d) {
  switch (d.reg) {
    case 0:  // SGDT
    case 1:  // SIDT: a 16-bit limit and a 32-bit base, memory only
      if (!RegisterForm(d)) {
        MemWrite16(d.addr, DescriptorTableLimit);
        MemWrite32(d.addr + 2, DescriptorTableBase);
      }
      return EndWithoutStore(cpu, d);
    case 4: d.A = ReadMachineStatus(cpu) & 0xFFFF; return true;  // SMSW
    case 6:                                                      // LMSW
      BuildEflags(cpu);
      WriteControlRegister(cpu, 0, d.A);
      return EndWithoutStore(cpu, d);
    default:  // LGDT, LIDT: the table they name is not used; /5, /7
      return EndWithoutStore(cpu, d);
  }
}

// Returns false when the op has ended the instruction itself.
inline bool SystemOp(CpuState& cpu, DecodeState& d) {
  // clang-format off
  switch (d.desc.op) {
    case Op::System0F00_16: case Op::System0F00_32: return SystemGroup00(cpu, d);
    case Op::System0F01_16: case Op::System0F01_32: return SystemGroup01(cpu, d);
    case Op::MovCrR32: WriteControlRegister(cpu, d.reg, d.A); return true;  // store None
    case Op::MovR32Cr: d.A = ReadControlRegister(cpu, d.reg); return true;
    case Op::MovDrR32: return true;  // store None
    case Op::MovR32Dr: d.A = 0; return true;
    case Op::Lar:
    case Op::Lsl: d.A = SegmentAccessValue; return true;  // no flag changes
    default: return EndWithoutStore(cpu, d);               // ARPL: no flag changes
  }
  // clang-format on
}
