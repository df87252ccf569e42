// The two-operand ALU group, INC, DEC, TEST, NEG and NOT (ops 1..33, 55..57, 101).
#pragma once

#include "cpu/lazy_flags.h"
#include "cpu/step_decode.h"

// Operand width helpers shared by the arithmetic families; W is 8, 16 or 32.
template <uint32_t W>
constexpr uint32_t OperandMask = W == 32 ? 0xFFFFFFFFu : (1u << W) - 1;
template <uint32_t W>
constexpr uint32_t OperandSignBit = 1u << (W - 1);

// Every instruction starts with nothing pending, so this costs one test; it
// keeps a flag that an op leaves alone correct should anything ever record
// earlier in the same instruction.
inline void SettlePendingFlags(CpuState& cpu) {
  if (LazyFlags.Kind != FlagsCurrent) BuildEflags(cpu);
}

// CF as 0 or 1, without a call when EFLAGS is current.
inline uint32_t CurrentCarry(const CpuState& cpu) {
  return LazyFlags.Kind == FlagsCurrent ? (cpu.Eflags & FlagCF) : GetCarryFlag(cpu);
}

// Kind goes last: a record is complete once it names its kind.
inline void RecordFlags(uint32_t operand1, uint32_t operand2, uint32_t result, uint32_t kind) {
  LazyFlags.Operand1 = operand1;
  LazyFlags.Operand2 = operand2;
  LazyFlags.Result = result;
  LazyFlags.Kind = kind;
}

// INC and DEC leave CF alone: it must be in EFLAGS before their kind, which
// does not define it, is recorded.
inline void RecordIncDec(CpuState& cpu, uint32_t operand, uint32_t result, uint32_t kind) {
  SettlePendingFlags(cpu);
  LazyFlags.Operand1 = operand;
  LazyFlags.Result = result;
  LazyFlags.Kind = kind;
}

template <uint32_t W>
inline void Negate(DecodeState& d, uint32_t kind) {
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = (0 - a) & OperandMask<W>;
  LazyFlags.Operand1 = a;
  LazyFlags.Result = r;
  LazyFlags.Kind = kind;
  d.A = r;
}

// Returns false when the op has ended the instruction itself.
[[gnu::always_inline]] inline bool ArithmeticOp(CpuState& cpu, DecodeState& d) {
  const uint32_t op = d.desc.op;
  // B is read only by the two-operand forms: INC, DEC, NEG and NOT fetch A alone.
  const uint32_t a = d.A;
  // Sums and differences are recorded as 32-bit values, so the flags of a
  // narrower kind still see the carry or borrow out of its width.
  uint32_t r;
  switch (op) {
    case 1: case 2: case 3: r = a + d.B; break;  // ADD
    case 4: case 5: case 6: r = a | d.B; break;  // OR
    case 7: case 8: case 9: {                  // ADC
      const uint32_t carry = CurrentCarry(cpu);
      LazyFlags.CarryIn = carry;
      r = a + d.B + carry;
      break;
    }
    case 10: case 11: case 12: {  // SBB
      const uint32_t carry = CurrentCarry(cpu);
      LazyFlags.CarryIn = carry;
      r = a - d.B - carry;
      break;
    }
    case 13: case 14: case 15: r = a & d.B; break;  // AND
    case 16: case 17: case 18: r = a - d.B; break;  // SUB
    case 19: case 20: case 21: r = a ^ d.B; break;  // XOR
    case 22: case 23: case 24: r = a - d.B; break;  // CMP: store 0 drops the result
    case 25: case 26: case 27:                    // INC
      d.A = a + 1;
      RecordIncDec(cpu, a, d.A, op);
      return true;
    case 28: case 29: case 30:  // DEC
      d.A = a - 1;
      RecordIncDec(cpu, a, d.A, op);
      return true;
    case 31: case 32: case 33: r = a & d.B; break;  // TEST: store 0 drops the result
    case 55: Negate<8>(d, op); return true;
    case 56: Negate<16>(d, op); return true;
    case 57: Negate<32>(d, op); return true;
    default:  // 101 NOT: all 32 bits, the store keeps the width; no flag
      d.A = ~a;
      return true;
  }
  RecordFlags(a, d.B, r, op);
  d.A = r;
  return true;
}
