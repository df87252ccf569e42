// Bit tests, bit scans and BSWAP.
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/step_decode.h"

// Index of the lowest and of the highest set bit of a non-zero value.
inline uint32_t LowestSetBit(uint32_t value) { return static_cast<uint32_t>(__builtin_ctz(value)); }
inline uint32_t HighestSetBit(uint32_t value) { return 31 - static_cast<uint32_t>(__builtin_clz(value)); }

inline uint32_t ByteSwap(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// Returns false when the op has ended the instruction itself.
inline bool BitOp(CpuState& cpu, DecodeState& d) {
  const uint32_t op = d.desc.op;
  if (op <= Op::Btc32) {  // BT BTS BTR BTC, 16 then 32 bits
    // CF is written straight into EFLAGS, so any pending flags go first.
    BuildEflags(cpu);
    const uint32_t bit = 1u << (d.B & (op <= Op::Btc16 ? 15 : 31));
    cpu.Eflags = (cpu.Eflags & ~FlagCF) | ((d.A & bit) ? FlagCF : 0);
    // clang-format off
    switch ((op - Op::Bt16) % 4) {
      case 0:
        // BT changes nothing; ending here spares the write-back of an
        // unchanged operand, which a read-only bit table would not survive.
        EndInstruction(cpu, d.next);
        return false;
      case 1: d.A |= bit; break;   // BTS
      case 2: d.A &= ~bit; break;  // BTR
      default: d.A ^= bit; break;  // BTC
    }
    // clang-format on
    return true;
  }
  if (op <= Op::Bsr32) {  // BSF BSR, 16 then 32 bits; A is the source, zero-extended
    BuildEflags(cpu);
    if (d.A == 0) {
      cpu.Eflags |= FlagZF;  // and the destination keeps its value
      EndInstruction(cpu, d.next);
      return false;
    }
    cpu.Eflags &= ~FlagZF;
    d.A = (op == Op::Bsf16 || op == Op::Bsf32) ? LowestSetBit(d.A) : HighestSetBit(d.A);
    return true;
  }
  d.A = ByteSwap(d.A);  // BSWAP: all 32 bits, also under 0x66
  return true;
}
