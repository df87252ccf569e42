// Shifts and rotates and the double shifts SHLD/SHRD.
//
// A zero count changes nothing, not even the flags: the op returns without
// recording, and the store writes back the unchanged operand. No C++ shift
// here reaches 32 (that would be undefined): every count is masked to 5 bits
// first and every complementary term is guarded or masked.
#pragma once

#include "cpu/ops_arith.h"
#include "cpu/step_decode.h"

// The count as the hardware masks it: the low 5 bits of the imm8, CL or 1.
[[gnu::always_inline]] inline uint32_t ShiftCount(uint32_t b) { return b & 31; }

template <uint32_t W>
[[gnu::always_inline]] inline void ShiftLeft(DecodeState& d, uint32_t kind) {
  const uint32_t n = ShiftCount(d.B);
  if (n == 0) return;
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = (a << n) & OperandMask<W>;  // a count of W or more leaves 0
  RecordFlags(a, n, r, kind);
  d.A = r;
}

template <uint32_t W>
[[gnu::always_inline]] inline void ShiftRight(DecodeState& d, uint32_t kind) {
  const uint32_t n = ShiftCount(d.B);
  if (n == 0) return;
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = a >> n;
  RecordFlags(a, n, r, kind);
  d.A = r;
}

template <uint32_t W>
[[gnu::always_inline]] inline void ShiftArithmetic(DecodeState& d, uint32_t kind) {
  uint32_t n = ShiftCount(d.B);
  if (n == 0) return;
  // Past the width every result bit is the sign, so the count stops there
  // and the recorded count still names the bit that CF comes from.
  if (W < 32 && n > W) n = W;
  const uint32_t a = d.A & OperandMask<W>;
  const int32_t extended = static_cast<int32_t>((a ^ OperandSignBit<W>)-OperandSignBit<W>);
  const uint32_t r = static_cast<uint32_t>(extended >> n) & OperandMask<W>;  // n <= 31
  RecordFlags(a, n, r, kind);
  d.A = r;
}

// ROL and ROR rotate by the count modulo W but still record a multiple of
// W (count 0 in the record), whose CF the flags then derive from the result:
// the hardware sets CF for ROR AX,16 as for ROR AL,8 and for every ROL.
template <uint32_t W>
[[gnu::always_inline]] inline void RotateLeft(CpuState& cpu, DecodeState& d, uint32_t kind) {
  if (ShiftCount(d.B) == 0) return;
  const uint32_t c = d.B & (W - 1);
  SettlePendingFlags(cpu);  // ZF SF AF PF are not the rotate's to define
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = ((a << c) | (a >> ((W - c) & (W - 1)))) & OperandMask<W>;
  RecordFlags(a, c, r, kind);
  d.A = r;
}

template <uint32_t W>
[[gnu::always_inline]] inline void RotateRight(CpuState& cpu, DecodeState& d, uint32_t kind) {
  if (ShiftCount(d.B) == 0) return;
  const uint32_t c = d.B & (W - 1);
  SettlePendingFlags(cpu);
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t r = ((a >> c) | (a << ((W - c) & (W - 1)))) & OperandMask<W>;
  RecordFlags(a, c, r, kind);
  d.A = r;
}

// The rotation amount of RCL and RCR: over W + 1 bits for 8 and 16.
template <uint32_t W>
[[gnu::always_inline]] inline uint32_t RotateThroughCarryCount(uint32_t b) {
  const uint32_t n = ShiftCount(b);
  return W == 32 ? n : n % (W + 1);
}

template <uint32_t W>
[[gnu::always_inline]] inline void RotateCarryLeft(CpuState& cpu, DecodeState& d, uint32_t kind) {
  const uint32_t c = RotateThroughCarryCount<W>(d.B);
  if (c == 0) return;
  const uint32_t cf = BuildEflags(cpu) & FlagCF;
  const uint32_t a = d.A & OperandMask<W>;
  // W + 1 - c is 32 only for a 32-bit rotate by 1, whose term is empty.
  const uint32_t wrapped = (W + 1 - c) < 32 ? a >> ((W + 1 - c) & 31) : 0;
  const uint32_t r = ((a << c) | (cf << (c - 1)) | wrapped) & OperandMask<W>;
  // The kind does not derive CF: RCL writes the last bit out itself.
  cpu.Eflags = (cpu.Eflags & ~FlagCF) | ((a >> (W - c)) & FlagCF);
  RecordFlags(a, c, r, kind);
  d.A = r;
}

template <uint32_t W>
[[gnu::always_inline]] inline void RotateCarryRight(CpuState& cpu, DecodeState& d, uint32_t kind) {
  const uint32_t c = RotateThroughCarryCount<W>(d.B);
  if (c == 0) return;
  const uint32_t cf = BuildEflags(cpu) & FlagCF;
  const uint32_t a = d.A & OperandMask<W>;
  const uint32_t wrapped = (W + 1 - c) < 32 ? a << ((W + 1 - c) & 31) : 0;
  const uint32_t r = ((a >> c) | (cf << (W - c)) | wrapped) & OperandMask<W>;
  RecordFlags(a, c, r, kind);  // CF, bit c - 1 of a, comes from the record
  d.A = r;
}

// SHLD/SHRD: A is the destination, B the source register, the count was
// fetched with the instruction. The 16-bit forms record both operands as one
// 32-bit value so that the flags see the bits shifted in from the source.
[[gnu::always_inline]] inline void ShiftLeftDouble32(DecodeState& d) {
  const uint32_t n = ShiftCount(d.count);
  if (n == 0) return;
  const uint32_t r = (d.A << n) | (d.B >> (32 - n));
  RecordFlags(d.A, n, r, 59);
  d.A = r;
}

[[gnu::always_inline]] inline void ShiftRightDouble32(DecodeState& d) {
  const uint32_t n = ShiftCount(d.count);
  if (n == 0) return;
  const uint32_t r = (d.A >> n) | (d.B << (32 - n));
  RecordFlags(d.A, n, r, 61);
  d.A = r;
}

[[gnu::always_inline]] inline void ShiftLeftDouble16(DecodeState& d) {
  const uint32_t n = ShiftCount(d.count);
  if (n == 0) return;
  const uint32_t source = d.B & 0xFFFF;
  const uint32_t v = ((d.A & 0xFFFF) << 16) | source;
  uint32_t shifted = v << n;
  if (n > 16) shifted |= source << (n - 16);  // past 16 the source comes round again
  const uint32_t r = shifted >> 16;
  RecordFlags(v, n, r, 58);
  d.A = r;
}

[[gnu::always_inline]] inline void ShiftRightDouble16(DecodeState& d) {
  const uint32_t n = ShiftCount(d.count);
  if (n == 0) return;
  const uint32_t source = d.B & 0xFFFF;
  const uint32_t v = (source << 16) | (d.A & 0xFFFF);
  uint32_t shifted = v >> n;
  if (n > 16) shifted |= source << (32 - n);
  const uint32_t r = shifted & 0xFFFF;
  RecordFlags(v, n, r, 60);
  d.A = r;
}

// One op of the family, chosen at compile time (see ArithmeticOp). The
// single shifts and rotates record their own number as the flag kind.
template <Op::Code Operation>
[[gnu::always_inline]] inline void ShiftOp(CpuState& cpu, DecodeState& d) {
  constexpr uint32_t W = FamilyWidth(Operation, Op::Shl8);
  constexpr uint32_t kind = Operation;
  if constexpr (Operation == Op::Shld16)
    ShiftLeftDouble16(d);
  else if constexpr (Operation == Op::Shld32)
    ShiftLeftDouble32(d);
  else if constexpr (Operation == Op::Shrd16)
    ShiftRightDouble16(d);
  else if constexpr (Operation == Op::Shrd32)
    ShiftRightDouble32(d);
  else if constexpr (InFamily(Operation, Op::Shl8))
    ShiftLeft<W>(d, kind);
  else if constexpr (InFamily(Operation, Op::Shr8))
    ShiftRight<W>(d, kind);
  else if constexpr (InFamily(Operation, Op::Sar8))
    ShiftArithmetic<W>(d, kind);
  else if constexpr (InFamily(Operation, Op::Rol8))
    RotateLeft<W>(cpu, d, kind);
  else if constexpr (InFamily(Operation, Op::Ror8))
    RotateRight<W>(cpu, d, kind);
  else if constexpr (InFamily(Operation, Op::Rcl8))
    RotateCarryLeft<W>(cpu, d, kind);
  else {
    static_assert(InFamily(Operation, Op::Rcr8));
    RotateCarryRight<W>(cpu, d, kind);
  }
}
