// The store stage: writes A (and B) back to a register, memory, the stack,
// the flags or EIP. Jumps write d.next, which the instruction end copies to
// EIP, so a taken jump and a fall-through end the same way.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/stack.h"
#include "cpu/step_decode.h"

// The segment register that LDS, LES, LFS, LGS and LSS (ops 86..90) load.
inline uint32_t SegmentOfLoadOp(uint32_t op) {
  constexpr uint8_t segments[5] = {
      /* 86 LDS */ SegDS,
      /* 87 LES */ SegES,
      /* 88 LFS */ SegFS,
      /* 89 LGS */ SegGS,
      /* 90 LSS */ SegSS,
  };
  return segments[(op - 86) % 5];
}

[[gnu::always_inline]] inline void StoreResult(CpuState& cpu, DecodeState& d) {
  switch (d.desc.store) {
    case 0: break;
    case 1: WriteE8(cpu, d, d.cond != 0 ? 1 : 0); break;
    case 2: WriteE8(cpu, d, d.A); break;
    case 3: WriteG8(cpu, d, d.A); break;
    case 4: WriteE8(cpu, d, d.A); WriteG8(cpu, d, d.B); break;
    case 5: WriteE16(cpu, d, d.A); break;
    case 6: WriteG16(cpu, d, d.A); break;
    case 7: WriteE16(cpu, d, d.A); WriteG16(cpu, d, d.B); break;
    case 8: WriteE32(cpu, d, d.A); break;
    case 9: WriteG32(cpu, d, d.A); break;
    case 10: WriteE32(cpu, d, d.A); WriteG32(cpu, d, d.B); break;
    case 11:
      // MOV r/m, Sreg: a register destination takes the whole 32 bits.
      if (RegisterForm(d))
        cpu.Gpr[d.rm] = d.A;
      else
        MemWrite16(d.addr, d.A);
      break;
    case 12: SetReg8(cpu, d.desc.arg, d.A); break;
    case 13: SetReg16(cpu, d.desc.arg, d.A); break;
    case 14: cpu.Gpr[d.desc.arg] = d.A; break;
    case 15: Push16(cpu, d.A); break;
    case 16: Push32(cpu, d.A); break;
    case 17: LoadSegment(cpu, d.reg, d.A & 0xFFFF); break;
    case 18:
      LoadSegment(cpu, SegmentOfLoadOp(d.desc.op), d.B & 0xFFFF);
      WriteG16(cpu, d, d.A);
      break;
    case 19:
      LoadSegment(cpu, SegmentOfLoadOp(d.desc.op), d.B & 0xFFFF);
      WriteG32(cpu, d, d.A);
      break;
    case 20: d.next = (d.next + d.A) & 0xFFFF; break;
    case 21:
      if (d.cond != 0) d.next = (d.next + d.A) & 0xFFFF;
      break;
    case 22: d.next += d.A; break;
    case 23:
      if (d.cond != 0) d.next += d.A;
      break;
    case 24:
      // SAHF: OF must be current before the low flags are replaced.
      BuildEflags(cpu);
      LoadFlagsMasked(cpu, d.A, 0xD5);
      break;
    case 25:
      LazyFlags.Kind = FlagsCurrent;  // the popped image replaces any pending flags
      LoadFlags(cpu, d.A & 0xFFFF);
      break;
    case 26:
      LazyFlags.Kind = FlagsCurrent;
      LoadFlags(cpu, d.A);
      break;
    case 27: d.next = d.A; break;
    case 28: {
      // RET imm16: the release count follows the opcode; the addition is on
      // all 32 bits of ESP, whatever the stack mask.
      const uint32_t release = FetchImm16(d);
      cpu.Gpr[ESP] += release;
      d.next = d.A;
      break;
    }
    default: break;
  }
}
