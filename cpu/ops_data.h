// Data movement with an op of its own (XCHG with the accumulator, MOV moffs,
// BOUND, far pointer loads, IN/OUT) and the complete data instructions
// (PUSHA/POPA, POP sreg, conversions, SALC, XLAT, flag instructions).
#pragma once

#include "cpu/guest_stop.h"
#include "cpu/lazy_flags.h"
#include "cpu/stack.h"
#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself (failed BOUND).
inline bool DataOp(CpuState& cpu, DecodeState& d) {
  // clang-format off
  switch (d.desc.op) {
    case Op::XchgAccumulator16: {  // XCHG AX, r16: the store puts A into r16
      const uint32_t old = GetReg16(cpu, EAX);
      SetReg16(cpu, EAX, d.A);
      d.A = old;
      break;
    }
    case Op::XchgAccumulator32: {  // XCHG EAX, r32
      const uint32_t old = cpu.Gpr[EAX];
      cpu.Gpr[EAX] = d.A;
      d.A = old;
      break;
    }
    case Op::Bound16: {  // the signed index in G16 against the signed pair at addr
      if (RegisterForm(d)) {  // no bounds to read: no instruction
        RaiseException(cpu, d.start, VectorInvalidOpcode);
        return false;
      }
      const int32_t index = static_cast<int32_t>(SignExtend16(d.A));
      const int32_t lower = static_cast<int32_t>(SignExtend16(MemRead16(d.addr)));
      const int32_t upper = static_cast<int32_t>(SignExtend16(MemRead16(d.addr + 2)));
      if (index < lower || index > upper) {
        RaiseException(cpu, d.start, VectorBoundRange);
        return false;
      }
      break;
    }
    case Op::Bound32: break;  // does nothing
    case Op::MovMoffs8Al: MemWrite8(d.addr, cpu.Gpr[EAX]); break;
    case Op::MovAlMoffs8: SetReg8(cpu, EAX, MemRead8(d.addr)); break;
    case Op::MovMoffs16Ax: MemWrite16(d.addr, cpu.Gpr[EAX]); break;
    case Op::MovAxMoffs16: SetReg16(cpu, EAX, MemRead16(d.addr)); break;
    case Op::MovMoffs32Eax: MemWrite32(d.addr, cpu.Gpr[EAX]); break;
    case Op::MovEaxMoffs32: cpu.Gpr[EAX] = MemRead32(d.addr); break;
    // LDS LES LFS LGS LSS: stores SregGw and SregGd load the segment and G.
    // IN and OUT: no port is accessed, the accumulator stays.
    default: break;
  }
  // clang-format on
  return true;
}

// PUSHA/PUSHAD: ESP as it was before the first push goes in fourth place.
inline void PushAll(CpuState& cpu, bool is32) {
  const uint32_t t = cpu.Gpr[ESP];
  const uint32_t values[8] = {cpu.Gpr[EAX], cpu.Gpr[ECX], cpu.Gpr[EDX], cpu.Gpr[EBX], t,
                              cpu.Gpr[EBP], cpu.Gpr[ESI], cpu.Gpr[EDI]};
  for (uint32_t value : values) {
    if (is32)
      Push32(cpu, value);
    else
      Push16(cpu, value);
  }
}

// POPA/POPAD: the saved ESP is skipped, so ESP just ends 16 or 32 bytes up.
inline void PopAll(CpuState& cpu, bool is32) {
  for (uint32_t reg = 8; reg-- > 0;) {
    const uint32_t value = is32 ? Pop32(cpu) : Pop16(cpu);
    if (reg == ESP) continue;
    if (is32)
      cpu.Gpr[reg] = value;
    else
      SetReg16(cpu, reg, value);
  }
}

inline void SetDirection(CpuState& cpu, bool down) {
  if (down) {
    cpu.Eflags |= FlagDF;
    cpu.DirectionStep = -1;
  } else {
    cpu.Eflags &= ~FlagDF;
    cpu.DirectionStep = 1;
  }
}

// PUSHA..POP sreg and CBW..STD; the step ends the instruction afterwards.
inline void DataInstruction(CpuState& cpu, DecodeState& d) {
  uint32_t* r = cpu.Gpr;
  // clang-format off
  switch (d.desc.kind) {
    case Kind::Pusha16: PushAll(cpu, false); break;
    case Kind::Pusha32: PushAll(cpu, true); break;
    case Kind::Popa16: PopAll(cpu, false); break;
    case Kind::Popa32: PopAll(cpu, true); break;
    case Kind::PopSreg16: LoadSegment(cpu, d.desc.arg, Pop16(cpu)); break;
    case Kind::PopSreg32: LoadSegment(cpu, d.desc.arg, Pop32(cpu) & 0xFFFF); break;
    case Kind::Cbw: SetReg16(cpu, EAX, SignExtend8(r[EAX])); break;
    case Kind::Cwde: r[EAX] = SignExtend16(r[EAX]); break;
    case Kind::Cwd: SetReg16(cpu, EDX, (r[EAX] & 0x8000) ? 0xFFFF : 0); break;
    case Kind::Cdq: r[EDX] = (r[EAX] & 0x80000000u) ? 0xFFFFFFFFu : 0; break;
    case Kind::Salc: SetReg8(cpu, EAX, GetCarryFlag(cpu) != 0 ? 0xFF : 0); break;
    case Kind::Xlat: {  // AL := [base + (E)BX + AL]
      const uint32_t base = d.segmentOverride ? d.overrideBase : SegmentBase(cpu, SegDS);
      uint32_t offset = r[EBX] + (r[EAX] & 0xFF);
      if (!d.addressSize32) offset &= 0xFFFF;
      SetReg8(cpu, EAX, MemRead8(base + offset));
      break;
    }
    // CLI and STI touch IF alone: the guest runs without interrupts anyway.
    case Kind::Cli: cpu.Eflags &= ~FlagIF; break;
    case Kind::Sti: cpu.Eflags |= FlagIF; break;
    // STC CLC CMC: the pending flags first, so that CF is the one changed.
    case Kind::Stc: BuildEflags(cpu); cpu.Eflags |= FlagCF; break;
    case Kind::Clc: BuildEflags(cpu); cpu.Eflags &= ~FlagCF; break;
    case Kind::Cmc: BuildEflags(cpu); cpu.Eflags ^= FlagCF; break;
    case Kind::Cld: SetDirection(cpu, false); break;
    case Kind::Std: SetDirection(cpu, true); break;
    default: break;
  }
  // clang-format on
}
