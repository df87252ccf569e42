// The two-operand ALU group, INC, DEC, TEST, NEG and NOT.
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
inline void RecordFlags(LazyFlagsRecord& f, uint32_t operand1, uint32_t operand2, uint32_t result, uint32_t kind) {
  f.Operand1 = operand1;
  f.Operand2 = operand2;
  f.Result = result;
  f.Kind = kind;
}
// Into the record the end of the instruction builds from.
inline void RecordFlags(uint32_t operand1, uint32_t operand2, uint32_t result, uint32_t kind) {
  RecordFlags(LazyFlags, operand1, operand2, result, kind);
}

// INC and DEC leave CF alone: it must be in EFLAGS before their kind, which
// does not define it, is built. It is: nothing records ahead of them in
// their instruction, which started with nothing pending.
inline void RecordIncDec(LazyFlagsRecord& f, uint32_t operand, uint32_t result, uint32_t kind) {
  f.Operand1 = operand;
  f.Result = result;
  f.Kind = kind;
}

template <uint32_t W>
inline void Negate(DecodeState& d, LazyFlagsRecord& f, uint32_t kind) {
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = (0 - a) & OperandMask<W>;
  f.Operand1 = a;
  f.Result = r;
  f.Kind = kind;
  d.A = r;
}

// The flag kind each op of the family records, NOT aside: the op's own
// number. The step relies on it to end these instructions with the kind's
// flag row chosen at compile time.
template <Op::Code Operation>
constexpr uint32_t ArithmeticKind = Operation;

// Whether op is one of the three widths (8, 16, 32 bits, in that order) of
// the family whose 8-bit op is first, and which width it is.
constexpr bool InFamily(Op::Code op, Op::Code first) { return op >= first && op - first < 3; }
constexpr uint32_t FamilyWidth(Op::Code op, Op::Code first) { return 8u << (static_cast<uint32_t>(op - first) % 3); }

// One op of the family, chosen at compile time so that the step's op switch
// reaches its operation with a single jump. Never ends the instruction. The
// flags are recorded in f, which the caller builds from: a record of its own
// stays in registers.
template <Op::Code Operation>
[[gnu::always_inline]] inline void ArithmeticOp(CpuState& cpu, DecodeState& d, LazyFlagsRecord& f) {
  const uint32_t a = d.A;
  // Sums and differences are recorded as 32-bit values, so the flags of a
  // narrower kind still see the carry or borrow out of its width. B is read
  // only by the two-operand forms: INC, DEC, NEG and NOT fetch A alone.
  uint32_t r;
  if constexpr (InFamily(Operation, Op::Neg8)) {
    Negate<FamilyWidth(Operation, Op::Neg8)>(d, f, ArithmeticKind<Operation>);
    return;
  } else if constexpr (Operation == Op::Not) {  // all 32 bits, the store keeps the width; no flag
    d.A = ~a;
    return;
  } else if constexpr (InFamily(Operation, Op::Inc8)) {
    d.A = a + 1;
    RecordIncDec(f, a, d.A, ArithmeticKind<Operation>);
    return;
  } else if constexpr (InFamily(Operation, Op::Dec8)) {
    d.A = a - 1;
    RecordIncDec(f, a, d.A, ArithmeticKind<Operation>);
    return;
  } else if constexpr (InFamily(Operation, Op::Add8)) {
    r = a + d.B;
  } else if constexpr (InFamily(Operation, Op::Or8)) {
    r = a | d.B;
  } else if constexpr (InFamily(Operation, Op::Adc8)) {
    const uint32_t carry = CurrentCarry(cpu);
    f.CarryIn = carry;
    r = a + d.B + carry;
  } else if constexpr (InFamily(Operation, Op::Sbb8)) {
    const uint32_t carry = CurrentCarry(cpu);
    f.CarryIn = carry;
    r = a - d.B - carry;
  } else if constexpr (InFamily(Operation, Op::And8) || InFamily(Operation, Op::Test8)) {
    r = a & d.B;  // TEST's store None drops the result
  } else if constexpr (InFamily(Operation, Op::Sub8) || InFamily(Operation, Op::Cmp8)) {
    r = a - d.B;  // CMP's store None drops the result
  } else {
    static_assert(InFamily(Operation, Op::Xor8));
    r = a ^ d.B;
  }
  RecordFlags(f, a, d.B, r, ArithmeticKind<Operation>);
  d.A = r;
}
