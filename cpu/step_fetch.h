// The fetch stage: reads the operands of a ModRM instruction into A and B
// as its fetch code says. Immediates follow the ModRM, SIB and displacement
// bytes, which the ModRM decode has already consumed.
#pragma once

#include "cpu/step_decode.h"

// False when the instruction ends at once: a far pointer (codes 33, 34) with
// a register operand. Codes 40..43 replace d.desc by its group entry.
[[gnu::always_inline]] inline bool FetchOperands(CpuState& cpu, DecodeState& d) {
  uint32_t code = d.desc.arg;
  if (code >= 40) {
    // A group: B as the code says, then the entry that ModRM.reg selects,
    // whose own fetch code (always below 40) runs in the one switch below.
    if (code == 41)
      d.B = FetchImm8(d);
    else if (code == 42)
      d.B = cpu.Gpr[ECX] & 0xFF;
    else if (code == 43)
      d.B = 1;
    d.desc = GroupTable[d.desc.op * 8 + d.reg];
    code = d.desc.arg;
  }
  switch (code) {
    case 0: break;
    case 1: d.A = SignExtend8(ReadE8(cpu, d)); break;
    case 2: d.A = ReadE8(cpu, d); break;
    case 3: d.A = ReadG8(cpu, d); break;
    case 4: d.A = ReadE8(cpu, d); d.B = ReadG8(cpu, d); break;
    case 5: d.A = ReadG8(cpu, d); d.B = ReadE8(cpu, d); break;
    case 6: d.A = SignExtend16(ReadE16(cpu, d)); break;
    case 7: d.A = ReadE16(cpu, d); break;
    case 8: d.A = ReadG16(cpu, d); break;
    case 9: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); break;
    case 10: d.A = ReadG16(cpu, d); d.B = ReadE16(cpu, d); break;
    case 11: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend16(ReadG16(cpu, d)); break;
    case 12:
      // BT.. with a memory operand: the bit offset in G also selects the
      // word, so it moves the address by whole words, signed.
      d.B = ReadG16(cpu, d);
      if (!RegisterForm(d)) d.addr += static_cast<uint32_t>((static_cast<int32_t>(SignExtend16(d.B)) >> 4) * 2);
      d.A = ReadE16(cpu, d);
      break;
    case 14: d.A = ReadE32(cpu, d); break;
    case 15: d.A = ReadG32(cpu, d); break;
    case 16:
    case 18: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); break;
    case 17: d.A = ReadG32(cpu, d); d.B = ReadE32(cpu, d); break;
    case 19:
      d.B = ReadG32(cpu, d);
      if (!RegisterForm(d)) d.addr += static_cast<uint32_t>((static_cast<int32_t>(d.B) >> 5) * 4);
      d.A = ReadE32(cpu, d);
      break;
    case 20: d.A = ReadE8(cpu, d); d.B = FetchImm8(d); break;
    case 21: d.A = ReadE16(cpu, d); d.B = FetchImm8(d); break;
    case 22: d.A = ReadE32(cpu, d); d.B = FetchImm8(d); break;
    case 23: d.A = ReadE16(cpu, d); d.B = FetchImm16(d); break;
    case 24: d.A = ReadE16(cpu, d); d.B = SignExtend8(FetchImm8(d)); break;
    case 25: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend8(FetchImm8(d)); break;
    case 26: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend16(FetchImm16(d)); break;
    case 27: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); d.count = FetchImm8(d); break;
    case 28: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); d.count = cpu.Gpr[ECX] & 0xFF; break;
    case 29: d.A = ReadE32(cpu, d); d.B = FetchImm32(d); break;
    case 30: d.A = ReadE32(cpu, d); d.B = SignExtend8(FetchImm8(d)); break;
    case 31: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); d.count = FetchImm8(d); break;
    case 32: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); d.count = cpu.Gpr[ECX] & 0xFF; break;
    case 33:
      if (RegisterForm(d)) return false;
      d.A = MemRead16(d.addr);
      d.B = MemRead16(d.addr + 2);
      break;
    case 34:
      if (RegisterForm(d)) return false;
      d.A = MemRead32(d.addr);
      d.B = MemRead16(d.addr + 4);
      break;
    case 35: d.A = FetchImm8(d); break;
    case 36: d.A = FetchImm16(d); break;
    case 37: d.A = FetchImm32(d); break;
    case 38: d.A = 0; break;
    case 39: d.A = RegisterForm(d) ? 0 : d.ea; break;  // LEA of a register forms no address
    default: break;
  }
  return true;
}
