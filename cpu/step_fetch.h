// The fetch stage: reads the operands of a ModRM instruction into A and B
// as its fetch code says. Immediates follow the ModRM, SIB and displacement
// bytes, which the ModRM decode has already consumed.
#pragma once

#include "cpu/group_table.h"
#include "cpu/step_decode.h"

// B of a group opcode as its group fetch code says (Group, GroupIb,
// GroupCl or GroupOne), before the member that ModRM.reg selects fetches
// its own operands.
[[gnu::always_inline]] inline void FetchGroupOperand(CpuState& cpu, DecodeState& d, uint32_t code) {
  if (code == Fetch::GroupIb)
    d.B = FetchImm8(d);
  else if (code == Fetch::GroupCl)
    d.B = cpu.Gpr[ECX] & 0xFF;
  else if (code == Fetch::GroupOne)
    d.B = 1;
}

// False for a register operand where the fetch code (desc.arg) takes memory
// only (Mem, Mp16, Mp32, M): an invalid opcode. Never a group code.
template <typename D>
[[gnu::always_inline]] inline bool FetchOperands(CpuState& cpu, DecodeState& d, D desc) {
  // clang-format off
  switch (desc.arg) {
    case Fetch::None: break;
    case Fetch::EbSx: d.A = SignExtend8(ReadE8(cpu, d)); break;
    case Fetch::Eb: d.A = ReadE8(cpu, d); break;
    case Fetch::Gb: d.A = ReadG8(cpu, d); break;
    case Fetch::EbGb: d.A = ReadE8(cpu, d); d.B = ReadG8(cpu, d); break;
    case Fetch::GbEb: d.A = ReadG8(cpu, d); d.B = ReadE8(cpu, d); break;
    case Fetch::EwSx: d.A = SignExtend16(ReadE16(cpu, d)); break;
    case Fetch::Ew: d.A = ReadE16(cpu, d); break;
    case Fetch::Gw: d.A = ReadG16(cpu, d); break;
    case Fetch::EwGw: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); break;
    case Fetch::GwEw: d.A = ReadG16(cpu, d); d.B = ReadE16(cpu, d); break;
    case Fetch::EwSxGwSx: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend16(ReadG16(cpu, d)); break;
    case Fetch::Mem:
      if (RegisterForm(d)) return false;
      break;
    case Fetch::EwGwBit:
      // BT.. with a memory operand: the bit offset in G also selects the
      // word, so it moves the address by whole words, signed.
      d.B = ReadG16(cpu, d);
      if (!RegisterForm(d)) d.addr += static_cast<uint32_t>((static_cast<int32_t>(SignExtend16(d.B)) >> 4) * 2);
      d.A = ReadE16(cpu, d);
      break;
    case Fetch::Ed: d.A = ReadE32(cpu, d); break;
    case Fetch::Gd: d.A = ReadG32(cpu, d); break;
    case Fetch::EdGd:
    case Fetch::EdSxGdSx: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); break;
    case Fetch::GdEd: d.A = ReadG32(cpu, d); d.B = ReadE32(cpu, d); break;
    case Fetch::EdGdBit:
      d.B = ReadG32(cpu, d);
      if (!RegisterForm(d)) d.addr += static_cast<uint32_t>((static_cast<int32_t>(d.B) >> 5) * 4);
      d.A = ReadE32(cpu, d);
      break;
    case Fetch::EbIb: d.A = ReadE8(cpu, d); d.B = FetchImm8(d); break;
    case Fetch::EwIb: d.A = ReadE16(cpu, d); d.B = FetchImm8(d); break;
    case Fetch::EdIb: d.A = ReadE32(cpu, d); d.B = FetchImm8(d); break;
    case Fetch::EwIw: d.A = ReadE16(cpu, d); d.B = FetchImm16(d); break;
    case Fetch::EwIbSx: d.A = ReadE16(cpu, d); d.B = SignExtend8(FetchImm8(d)); break;
    case Fetch::EwSxIbSx: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend8(FetchImm8(d)); break;
    case Fetch::EwSxIwSx: d.A = SignExtend16(ReadE16(cpu, d)); d.B = SignExtend16(FetchImm16(d)); break;
    case Fetch::EwGwIb: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); d.count = FetchImm8(d); break;
    case Fetch::EwGwCl: d.A = ReadE16(cpu, d); d.B = ReadG16(cpu, d); d.count = cpu.Gpr[ECX] & 0xFF; break;
    case Fetch::EdId: d.A = ReadE32(cpu, d); d.B = FetchImm32(d); break;
    case Fetch::EdIbSx: d.A = ReadE32(cpu, d); d.B = SignExtend8(FetchImm8(d)); break;
    case Fetch::EdGdIb: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); d.count = FetchImm8(d); break;
    case Fetch::EdGdCl: d.A = ReadE32(cpu, d); d.B = ReadG32(cpu, d); d.count = cpu.Gpr[ECX] & 0xFF; break;
    case Fetch::Mp16:
      if (RegisterForm(d)) return false;
      d.A = MemRead16(d.addr);
      d.B = MemRead16(d.addr + 2);
      break;
    case Fetch::Mp32:
      if (RegisterForm(d)) return false;
      d.A = MemRead32(d.addr);
      d.B = MemRead16(d.addr + 4);
      break;
    case Fetch::Ib: d.A = FetchImm8(d); break;
    case Fetch::Iw: d.A = FetchImm16(d); break;
    case Fetch::Id: d.A = FetchImm32(d); break;
    case Fetch::Sreg: d.A = 0; break;
    case Fetch::M:  // LEA
      if (RegisterForm(d)) return false;
      d.A = d.ea;
      break;
    default: break;
  }
  // clang-format on
  return true;
}

// Both in turn, for a descriptor known only when the step runs: a group code
// replaces d.desc by the member that ModRM.reg selects.
[[gnu::always_inline]] inline bool FetchOperands(CpuState& cpu, DecodeState& d) {
  if (d.desc.arg >= Fetch::Group) {
    FetchGroupOperand(cpu, d, d.desc.arg);
    d.desc = GroupTable[d.desc.op * 8 + d.reg];
  }
  return FetchOperands(cpu, d, d.desc);
}
