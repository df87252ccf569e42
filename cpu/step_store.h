// The store stage: writes A (and B) back to a register, memory, the stack,
// the flags or EIP. Jumps write d.next, which the instruction end copies to
// EIP, so a taken jump and a fall-through end the same way.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/stack.h"
#include "cpu/step_decode.h"

// The segment register that LDS, LES, LFS, LGS and LSS load.
inline uint32_t SegmentOfLoadOp(uint32_t op) {
  // clang-format off
  constexpr uint8_t segments[5] = {
      /* Lds */ SegDS,
      /* Les */ SegES,
      /* Lfs */ SegFS,
      /* Lgs */ SegGS,
      /* Lss */ SegSS,
  };
  // clang-format on
  return segments[(op - Op::Lds) % 5];
}

// desc is the descriptor in force, a Descriptor or a KnownDescriptor.
template <typename D>
[[gnu::always_inline]] inline void StoreResult(CpuState& cpu, DecodeState& d, D desc) {
  // clang-format off
  switch (desc.store) {
    case Store::None: break;
    case Store::EbCond: WriteE8(cpu, d, d.cond != 0 ? 1 : 0); break;
    case Store::Eb: WriteE8(cpu, d, d.A); break;
    case Store::Gb: WriteG8(cpu, d, d.A); break;
    case Store::EbGb: WriteE8(cpu, d, d.A); WriteG8(cpu, d, d.B); break;
    case Store::Ew: WriteE16(cpu, d, d.A); break;
    case Store::Gw: WriteG16(cpu, d, d.A); break;
    case Store::EwGw: WriteE16(cpu, d, d.A); WriteG16(cpu, d, d.B); break;
    case Store::Ed: WriteE32(cpu, d, d.A); break;
    case Store::Gd: WriteG32(cpu, d, d.A); break;
    case Store::EdGd: WriteE32(cpu, d, d.A); WriteG32(cpu, d, d.B); break;
    case Store::GbEb: WriteG8(cpu, d, d.B); WriteE8(cpu, d, d.A); break;
    case Store::GwEw: WriteG16(cpu, d, d.B); WriteE16(cpu, d, d.A); break;
    case Store::GdEd: WriteG32(cpu, d, d.B); WriteE32(cpu, d, d.A); break;
    case Store::GwIfCond:
      if (d.cond != 0) WriteG16(cpu, d, d.A);
      break;
    case Store::GdIfCond:  // a false condition leaves G as it was: writing it back changes nothing in 32 bits
      if (d.cond != 0) WriteG32(cpu, d, d.A);
      break;
    case Store::RvMw:
      // MOV r/m, Sreg: a register destination takes the whole 32 bits.
      if (RegisterForm(d))
        cpu.Gpr[d.rm] = d.A;
      else
        MemWrite16(d.addr, d.A);
      break;
    case Store::Reg8: SetReg8(cpu, desc.arg, d.A); break;
    case Store::Reg16: SetReg16(cpu, desc.arg, d.A); break;
    case Store::Reg32: cpu.Gpr[desc.arg] = d.A; break;
    case Store::Push16: Push16(cpu, d.A); break;
    case Store::Push32: Push32(cpu, d.A); break;
    case Store::Sreg: LoadSegment(cpu, d.reg, d.A & 0xFFFF); break;
    case Store::SregGw:
      LoadSegment(cpu, SegmentOfLoadOp(desc.op), d.B & 0xFFFF);
      WriteG16(cpu, d, d.A);
      break;
    case Store::SregGd:
      LoadSegment(cpu, SegmentOfLoadOp(desc.op), d.B & 0xFFFF);
      WriteG32(cpu, d, d.A);
      break;
    case Store::EipRel16: d.next = (d.next + d.A) & 0xFFFF; break;
    case Store::EipRel16If:
      if (d.cond != 0) d.next = (d.next + d.A) & 0xFFFF;
      break;
    case Store::EipRel32: d.next += d.A; break;
    case Store::EipRel32If:
      if (d.cond != 0) d.next += d.A;
      break;
    case Store::FlagsLowByte:
      // SAHF: OF must be current before the low flags are replaced.
      BuildEflags(cpu);
      LoadFlagsMasked(cpu, d.A, 0xD5);
      break;
    case Store::Flags16:
      LazyFlags.Kind = FlagsCurrent;  // the popped image replaces any pending flags
      LoadFlags16(cpu, d.A);
      break;
    case Store::Flags32:
      LazyFlags.Kind = FlagsCurrent;
      LoadFlags(cpu, d.A);
      break;
    case Store::Eip: d.next = d.A; break;
    case Store::EipReleaseIw: {
      // RET imm16: the release count follows the opcode; the addition is on
      // all 32 bits of ESP, whatever the stack mask.
      const uint32_t release = FetchImm16(d);
      cpu.Gpr[ESP] += release;
      d.next = d.A;
      break;
    }
    default: break;
  }
  // clang-format on
}
