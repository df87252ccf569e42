// DAA, DAS, AAA, AAS. They read CF and AF through the
// getters and write their flags straight into EFLAGS, recording nothing.
//
// Each follows the processor, which the differential tests check over every
// AL and carry-in: DAA and DAS decide the high-digit adjustment on the AL
// they started from and set PF with SF and ZF; AAA adds 0x106 to AX, so an
// AL of 0xFA or more also carries into AH.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/step_decode.h"

// SF, ZF and PF of the adjusted AL.
inline uint32_t DecimalResultFlags(uint32_t al) { return (al & FlagSF) | (al == 0 ? FlagZF : 0) | ParityTable[al]; }

inline void DecimalAdjust(CpuState& cpu, uint32_t kind) {
  const uint32_t cf = GetCarryFlag(cpu), af = GetAuxFlag(cpu);
  const uint32_t ax = cpu.Gpr[EAX] & 0xFFFF;
  const uint32_t oldAl = ax & 0xFF;
  const bool lowDigit = (oldAl & 0x0F) > 9 || af != 0;
  uint32_t result;  // the new AX
  uint32_t flags;   // the flags the instruction defines, with their values
  uint32_t defined;
  switch (kind) {
    case Kind::Daa: {
      uint32_t al = oldAl;
      uint32_t carry = 0;
      if (lowDigit) al += 6;
      if (oldAl > 0x99 || cf) {
        al += 0x60;
        carry = FlagCF;
      }
      al &= 0xFF;
      result = (ax & 0xFF00) | al;
      flags = carry | (lowDigit ? FlagAF : 0) | DecimalResultFlags(al);
      defined = StatusFlags & ~FlagOF;
      break;
    }
    case Kind::Das: {
      uint32_t al = oldAl;
      uint32_t carry = 0;
      if (lowDigit) {
        if (al < 6) carry = FlagCF;  // the borrow out of AL - 6
        al -= 6;
      }
      if (oldAl > 0x99 || cf) {
        al -= 0x60;
        carry = FlagCF;
      }
      al &= 0xFF;
      result = (ax & 0xFF00) | al;
      flags = carry | (lowDigit ? FlagAF : 0) | DecimalResultFlags(al);
      defined = StatusFlags & ~FlagOF;
      break;
    }
    case Kind::Aaa:
      result = lowDigit ? ax + 0x106 : ax;
      result = (result & 0xFF00) | (result & 0x0F);
      flags = lowDigit ? FlagAF | FlagCF : 0;
      defined = FlagAF | FlagCF;
      break;
    default:  // AAS
      result = lowDigit ? ax - 6 - 0x100 : ax;
      result = (result & 0xFF00) | (result & 0x0F);
      flags = lowDigit ? FlagAF | FlagCF : 0;
      defined = FlagAF | FlagCF;
      break;
  }
  SetReg16(cpu, EAX, result);
  cpu.Eflags = (cpu.Eflags & ~defined) | flags;
}
