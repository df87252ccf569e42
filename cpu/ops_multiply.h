// Multiplies, divides, AAM and AAD.
//
// The one-operand forms and AAM/AAD write their registers themselves (their
// descriptors store nothing); the two- and three-operand IMUL leaves its
// product in A for the store into G. Products and quotients are formed on
// values of twice the width, the divisions on magnitudes, so no signed
// overflow (and no INT_MIN / -1) can happen in C++.
#pragma once

#include <type_traits>

#include "cpu/guest_stop.h"
#include "cpu/ops_arith.h"
#include "cpu/step_decode.h"

// Twice the operand width fits: 16 and 32 bits in 32, 64 in 64.
template <uint32_t W>
using DoubleWidth = std::conditional_t<W == 32, uint64_t, uint32_t>;

template <uint32_t W>
constexpr DoubleWidth<W> DoubleMask = W == 8 ? 0xFFFF : ~DoubleWidth<W>{0};

// x (W significant bits) sign-extended into the double-width type.
template <uint32_t W>
inline DoubleWidth<W> SignExtendToDouble(uint32_t x) {
  const DoubleWidth<W> v = x & OperandMask<W>;
  return ((v ^ OperandSignBit<W>)-OperandSignBit<W>)&DoubleMask<W>;
}

// CF and OF together, straight into EFLAGS; Kind 62 says they are written.
inline void SetMultiplyOverflow(CpuState& cpu, bool overflow) {
  SettlePendingFlags(cpu);
  cpu.Eflags = (cpu.Eflags & ~(FlagCF | FlagOF)) | (overflow ? FlagCF | FlagOF : 0);
  LazyFlags.Kind = FlagsDirect;
}

// The accumulator half of the dividend or the multiplicand: AL, AX, EAX.
template <uint32_t W>
inline uint32_t Accumulator(const CpuState& cpu) {
  return cpu.Gpr[EAX] & OperandMask<W>;
}

// AX for 8 bits; DX:AX and EDX:EAX, the high half in (E)DX, for 16 and 32.
template <uint32_t W>
inline DoubleWidth<W> AccumulatorPair(const CpuState& cpu) {
  if constexpr (W == 8)
    return cpu.Gpr[EAX] & 0xFFFF;
  else
    return (DoubleWidth<W>(cpu.Gpr[EDX] & OperandMask<W>) << W) | (cpu.Gpr[EAX] & OperandMask<W>);
}

template <uint32_t W>
inline void WriteAccumulatorPair(CpuState& cpu, uint32_t low, uint32_t high) {
  if constexpr (W == 8) {
    SetReg16(cpu, EAX, (high << 8) | low);
  } else if constexpr (W == 16) {
    SetReg16(cpu, EAX, low);
    SetReg16(cpu, EDX, high);
  } else {
    cpu.Gpr[EAX] = low;
    cpu.Gpr[EDX] = high;
  }
}

// MUL and one-operand IMUL: (E)DX:(E)AX, or AX, := accumulator x operand.
template <uint32_t W, bool Signed>
inline void MultiplyAccumulator(CpuState& cpu, uint32_t operand) {
  DoubleWidth<W> a = Accumulator<W>(cpu), b = operand & OperandMask<W>;
  if constexpr (Signed) {
    a = SignExtendToDouble<W>(static_cast<uint32_t>(a));
    b = SignExtendToDouble<W>(static_cast<uint32_t>(b));
  }
  // Modulo 2^(2W) the unsigned product of the sign-extended values is the
  // signed product.
  const DoubleWidth<W> product = (a * b) & DoubleMask<W>;
  const uint32_t low = static_cast<uint32_t>(product) & OperandMask<W>;
  const uint32_t high = static_cast<uint32_t>(product >> W) & OperandMask<W>;
  // Signed: the upper half must be the sign extension of the lower.
  const uint32_t fits = Signed ? ((low & OperandSignBit<W>) ? OperandMask<W> : 0) : 0;
  WriteAccumulatorPair<W>(cpu, low, high);
  SetMultiplyOverflow(cpu, high != fits);
}

// A 32-bit value taken as signed, in 64 bits.
inline int64_t Signed64(uint32_t x) { return static_cast<int32_t>(x); }

// IMUL Gw,Ew(,imm) and Gd,Ed(,imm): A and B arrive sign-extended to 32 bits,
// so the product of two 32-bit values in 64 bits cannot overflow.
template <uint32_t W>
inline void MultiplyTwoOperand(CpuState& cpu, DecodeState& d) {
  const int64_t product = Signed64(d.A) * Signed64(d.B);
  const uint32_t low = static_cast<uint32_t>(product) & OperandMask<W>;
  // It fits when it equals its own low W bits sign-extended.
  const int64_t extended = Signed64((low ^ OperandSignBit<W>)-OperandSignBit<W>);
  d.A = low;
  SetMultiplyOverflow(cpu, product != extended);
}

// DIV and IDIV. False on a divide error, with nothing changed.
template <uint32_t W, bool Signed>
inline bool DivideAccumulator(CpuState& cpu, uint32_t operand) {
  using Wide = DoubleWidth<W>;
  const uint32_t divisor = operand & OperandMask<W>;
  if (divisor == 0) return false;
  const Wide dividend = AccumulatorPair<W>(cpu);
  Wide quotient, remainder;
  if constexpr (!Signed) {
    quotient = dividend / divisor;
    remainder = dividend % divisor;
    if (quotient > OperandMask<W>) return false;
  } else {
    // On magnitudes: truncation toward zero, the remainder with the sign of
    // the dividend.
    constexpr Wide dividendSign = Wide{1} << (2 * W - 1);
    const bool dividendNegative = (dividend & dividendSign) != 0;
    const bool divisorNegative = (divisor & OperandSignBit<W>) != 0;
    const Wide magnitude = dividendNegative ? (0 - dividend) & DoubleMask<W> : dividend;
    const Wide by = divisorNegative ? (0 - divisor) & OperandMask<W> : divisor;
    const Wide q = magnitude / by, rest = magnitude % by;
    const bool negative = dividendNegative != divisorNegative;
    // -2^(W-1) fits, +2^(W-1) does not.
    if (q > (negative ? Wide{OperandSignBit<W>} : Wide{OperandSignBit<W> - 1})) return false;
    quotient = negative ? 0 - q : q;
    remainder = dividendNegative ? 0 - rest : rest;
  }
  WriteAccumulatorPair<W>(cpu, static_cast<uint32_t>(quotient) & OperandMask<W>,
                          static_cast<uint32_t>(remainder) & OperandMask<W>);
  return true;
}

// PF, ZF and SF of an 8-bit result, for AAM and AAD.
inline uint32_t ByteResultFlags(uint32_t value) {
  return ParityTable[value & 0xFF] | (((value & 0xFF) == 0) ? FlagZF : 0) | (value & FlagSF);
}

// AAM imm8: AH := AL / imm8, AL := AL mod imm8. False for an immediate of 0.
inline bool AsciiAdjustMultiply(CpuState& cpu, uint32_t base) {
  if (base == 0) return false;
  const uint32_t al = cpu.Gpr[EAX] & 0xFF;
  const uint32_t low = al % base;
  SetReg16(cpu, EAX, ((al / base) << 8) | low);
  cpu.Eflags = (cpu.Eflags & ~(FlagPF | FlagZF | FlagSF)) | ByteResultFlags(low);
  return true;
}

// AAD imm8: AL := AL + AH * imm8, AH := 0. OF, AF and CF are undefined on
// the hardware; they are derived from the addition all the same, AF from
// bit 3 of s XOR t.
inline void AsciiAdjustDivide(CpuState& cpu, uint32_t base) {
  const uint32_t al = cpu.Gpr[EAX] & 0xFF;
  const uint32_t t = (((cpu.Gpr[EAX] >> 8) & 0xFF) * base) & 0xFFFF;
  const uint32_t s = (al + t) & 0xFFFF;
  const uint32_t result = s & 0xFF;
  const uint32_t flags =
      (((s ^ t) << 1) & FlagAF) | (s > 0xFF ? FlagCF : 0) | (((al ^ result) << 4) & FlagOF) | ByteResultFlags(result);
  cpu.Eflags = (cpu.Eflags & ~StatusFlags) | flags;
  SetReg16(cpu, EAX, result);
}

// One op of the family, chosen at compile time (see ArithmeticOp). Returns
// false when the op has ended the instruction itself (divide error).
template <Op::Code Operation>
[[gnu::always_inline]] inline bool MultiplyDivideOp(CpuState& cpu, DecodeState& d) {
  constexpr uint32_t W = FamilyWidth(Operation, Op::Mul8);
  constexpr bool Signed = InFamily(Operation, Op::Imul8) || InFamily(Operation, Op::Idiv8);
  bool divided = true;
  if constexpr (Operation == Op::ImulReg16)
    MultiplyTwoOperand<16>(cpu, d);
  else if constexpr (Operation == Op::ImulReg32)
    MultiplyTwoOperand<32>(cpu, d);
  else if constexpr (Operation == Op::Aam)
    divided = AsciiAdjustMultiply(cpu, d.A & 0xFF);
  else if constexpr (Operation == Op::Aad)
    AsciiAdjustDivide(cpu, d.A & 0xFF);
  else if constexpr (Operation <= Op::Imul32)
    MultiplyAccumulator<W, Signed>(cpu, d.A);  // MUL, IMUL
  else
    divided = DivideAccumulator<W, Signed>(cpu, d.A);  // DIV, IDIV
  if (divided) return true;
  // EIP back at the first prefix, registers as they were. Windows tells a
  // zero divisor from a quotient too large by the divisor.
  constexpr uint32_t DivisorMask = W == 32 ? 0xFFFFFFFFu : (1u << W) - 1;
  const uint32_t divisor = Operation == Op::Aam ? d.A & 0xFF : d.A & DivisorMask;
  RaiseException(cpu, d.start, VectorDivideError, divisor == 0 ? DivisorWasZero : 0);
  return false;
}
