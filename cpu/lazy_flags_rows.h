// The rows of the lazy flag kinds: what each kind derives from its record.
// Inline so that the end of an instruction, which builds the flags of
// almost every arithmetic instruction, pays no call for it.
#pragma once

#include <cstdint>

#include "cpu/lazy_flags.h"

namespace FlagRows {

// The flags a kind defines and their values; every other bit of EFLAGS keeps
// its value.
struct FlagBits {
  uint32_t defined;
  uint32_t value;
};

constexpr uint32_t LogicDefined = StatusFlags & ~FlagAF;   // AF unchanged
constexpr uint32_t IncDecDefined = StatusFlags & ~FlagCF;  // CF unchanged
constexpr uint32_t ShiftDefined = StatusFlags & ~FlagAF;   // AF unchanged
constexpr uint32_t RotateDefined = FlagCF | FlagOF;        // ZF SF AF PF unchanged

template <uint32_t W>
constexpr uint32_t WidthMask = W == 32 ? 0xFFFFFFFFu : (1u << W) - 1;
template <uint32_t W>
constexpr uint32_t SignBit = 1u << (W - 1);

[[gnu::always_inline]] inline uint32_t Bit(bool condition, uint32_t flag) { return condition ? flag : 0; }

// ZF, SF and PF of a result of width W.
template <uint32_t W>
[[gnu::always_inline]] inline uint32_t ZeroSignParity(uint32_t result) {
  uint32_t r = result & WidthMask<W>;
  return Bit(r == 0, FlagZF) | ((r >> (W - 8)) & FlagSF) | ParityTable[r & 0xFF];
}

// Bit W-1 of x, placed at OF.
template <uint32_t W>
[[gnu::always_inline]] inline uint32_t MsbAsOverflow(uint32_t x) {
  if constexpr (W >= 12)
    return (x >> (W - 12)) & FlagOF;
  else
    return (x << (12 - W)) & FlagOF;
}

// Bit W-1 of x as 0 or 1.
template <uint32_t W>
[[gnu::always_inline]] inline uint32_t Msb(uint32_t x) {
  return (x >> (W - 1)) & 1;
}

// Bit n-1 of x (the last bit shifted out to the right); 0 for n = 0. Counts
// are masked to 5 bits so that no C++ shift reaches 32; every recorded count
// is below 32.
[[gnu::always_inline]] inline uint32_t BitBeforeCount(uint32_t x, uint32_t n) { return ((x << 1) >> (n & 31)) & 1; }

// Bit W-n of x, whose bits from W up are clear (the last bit shifted out to
// the left); 0 when n > W, as the hardware gives for 8- and 16-bit SHL.
template <uint32_t W>
[[gnu::always_inline]] inline uint32_t BitLeftOfCount(uint32_t x, uint32_t n) {
  if constexpr (W == 32)
    return ((x >> 1) >> (31 - (n & 31))) & 1;
  else
    return ((x << (n & 31)) >> W) & 1;
}

[[gnu::always_inline]] inline uint32_t Count(const LazyFlagsRecord& f) { return f.Operand2 & 0xFF; }

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits AddFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>, b = f.Operand2 & WidthMask<W>, r = f.Result & WidthMask<W>;
  return {StatusFlags,
          Bit(r < a, FlagCF) | ((a ^ b ^ r) & FlagAF) | MsbAsOverflow<W>(~(a ^ b) & (a ^ r)) | ZeroSignParity<W>(r)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits AdcFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>, b = f.Operand2 & WidthMask<W>, r = f.Result & WidthMask<W>;
  bool carry = r < a || (f.CarryIn != 0 && r == a);
  return {StatusFlags,
          Bit(carry, FlagCF) | ((a ^ b ^ r) & FlagAF) | MsbAsOverflow<W>(~(a ^ b) & (a ^ r)) | ZeroSignParity<W>(r)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits SbbFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>, b = f.Operand2 & WidthMask<W>, r = f.Result & WidthMask<W>;
  bool borrow = a < r || (f.CarryIn != 0 && b == WidthMask<W>);
  return {StatusFlags,
          Bit(borrow, FlagCF) | ((a ^ b ^ r) & FlagAF) | MsbAsOverflow<W>((a ^ b) & (a ^ r)) | ZeroSignParity<W>(r)};
}

// SUB, and CMP, CMPS, SCAS.
template <uint32_t W>
[[gnu::always_inline]] inline FlagBits SubFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>, b = f.Operand2 & WidthMask<W>, r = f.Result & WidthMask<W>;
  return {StatusFlags,
          Bit(a < b, FlagCF) | ((a ^ b ^ r) & FlagAF) | MsbAsOverflow<W>((a ^ b) & (a ^ r)) | ZeroSignParity<W>(r)};
}

// OR, AND, XOR, TEST: CF and OF clear.
template <uint32_t W>
[[gnu::always_inline]] inline FlagBits LogicFlagsOf(const LazyFlagsRecord& f) {
  return {LogicDefined, ZeroSignParity<W>(f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits IncFlags(const LazyFlagsRecord& f) {
  uint32_t r = f.Result & WidthMask<W>;
  return {IncDecDefined, Bit((r & 0xF) == 0, FlagAF) | Bit(r == SignBit<W>, FlagOF) | ZeroSignParity<W>(r)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits DecFlags(const LazyFlagsRecord& f) {
  uint32_t r = f.Result & WidthMask<W>;
  return {IncDecDefined, Bit((r & 0xF) == 0xF, FlagAF) | Bit(r == SignBit<W> - 1, FlagOF) | ZeroSignParity<W>(r)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits ShlFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>;
  return {ShiftDefined, BitLeftOfCount<W>(a, Count(f)) | MsbAsOverflow<W>(a ^ f.Result) | ZeroSignParity<W>(f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits ShrFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>;
  return {ShiftDefined, BitBeforeCount(a, Count(f)) | MsbAsOverflow<W>(a ^ f.Result) | ZeroSignParity<W>(f.Result)};
}

// The operand is sign-extended, so counts past the top bit give the sign.
template <uint32_t W>
[[gnu::always_inline]] inline FlagBits SarFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>;
  uint32_t extended = (a ^ SignBit<W>)-SignBit<W>;
  return {ShiftDefined, BitBeforeCount(extended, Count(f)) | ZeroSignParity<W>(f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits RolFlags(const LazyFlagsRecord& f) {
  return {RotateDefined, (f.Result & FlagCF) | MsbAsOverflow<W>(f.Operand1 ^ f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits RorFlags(const LazyFlagsRecord& f) {
  return {RotateDefined, Msb<W>(f.Result) | MsbAsOverflow<W>(f.Operand1 ^ f.Result)};
}

// RCL has already written its CF.
template <uint32_t W>
[[gnu::always_inline]] inline FlagBits RclFlags(const LazyFlagsRecord& f) {
  return {FlagOF, MsbAsOverflow<W>(f.Operand1 ^ f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits RcrFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>;
  return {RotateDefined, BitBeforeCount(a, Count(f)) | MsbAsOverflow<W>(a ^ f.Result)};
}

template <uint32_t W>
[[gnu::always_inline]] inline FlagBits NegFlags(const LazyFlagsRecord& f) {
  uint32_t a = f.Operand1 & WidthMask<W>;
  return {StatusFlags, Bit(a != 0, FlagCF) | Bit((a & 0xF) != 0, FlagAF) | Bit(a == SignBit<W>, FlagOF) |
                           ZeroSignParity<W>(f.Result)};
}

// 16-bit SHLD and SHRD record the two operands as one 32-bit value, so the
// bits shifted out come from all of Operand1.
[[gnu::always_inline]] inline FlagBits Shld16Flags(const LazyFlagsRecord& f) {
  uint32_t v = f.Operand1;
  return {ShiftDefined,
          BitLeftOfCount<32>(v, Count(f)) | ((((v >> 16) ^ f.Result) >> 4) & FlagOF) | ZeroSignParity<16>(f.Result)};
}

[[gnu::always_inline]] inline FlagBits Shrd16Flags(const LazyFlagsRecord& f) {
  uint32_t v = f.Operand1;
  return {ShiftDefined, BitBeforeCount(v, Count(f)) | MsbAsOverflow<16>(v ^ f.Result) | ZeroSignParity<16>(f.Result)};
}

// EFLAGS as BuildEflags would leave it, without consuming the record, and
// reduced to the bits in Wanted. Each row merges its own flags so that a
// getter's copy computes only the one flag it returns.
template <uint32_t Wanted>
[[gnu::always_inline]] inline uint32_t FlagsAfter(const LazyFlagsRecord& f, uint32_t eflags) {
  auto merge = [eflags](FlagBits bits) { return ((eflags & ~bits.defined) | bits.value) & Wanted; };
  // One row per kind group of three widths (8, 16, 32 bits).
  switch (f.Kind) {
    /* 1-3   ADD  */ case 1:
      return merge(AddFlags<8>(f));
    case 2: return merge(AddFlags<16>(f));
    case 3:
      return merge(AddFlags<32>(f));
    /* 4-6   OR   */ case 4:
      return merge(LogicFlagsOf<8>(f));
    case 5: return merge(LogicFlagsOf<16>(f));
    case 6:
      return merge(LogicFlagsOf<32>(f));
    /* 7-9   ADC  */ case 7:
      return merge(AdcFlags<8>(f));
    case 8: return merge(AdcFlags<16>(f));
    case 9:
      return merge(AdcFlags<32>(f));
    /* 10-12 SBB  */ case 10:
      return merge(SbbFlags<8>(f));
    case 11: return merge(SbbFlags<16>(f));
    case 12:
      return merge(SbbFlags<32>(f));
    /* 13-15 AND  */ case 13:
      return merge(LogicFlagsOf<8>(f));
    case 14: return merge(LogicFlagsOf<16>(f));
    case 15:
      return merge(LogicFlagsOf<32>(f));
    /* 16-18 SUB  */ case 16:
      return merge(SubFlags<8>(f));
    case 17: return merge(SubFlags<16>(f));
    case 18:
      return merge(SubFlags<32>(f));
    /* 19-21 XOR  */ case 19:
      return merge(LogicFlagsOf<8>(f));
    case 20: return merge(LogicFlagsOf<16>(f));
    case 21:
      return merge(LogicFlagsOf<32>(f));
    /* 22-24 CMP  */ case 22:
      return merge(SubFlags<8>(f));
    case 23: return merge(SubFlags<16>(f));
    case 24:
      return merge(SubFlags<32>(f));
    /* 25-27 INC  */ case 25:
      return merge(IncFlags<8>(f));
    case 26: return merge(IncFlags<16>(f));
    case 27:
      return merge(IncFlags<32>(f));
    /* 28-30 DEC  */ case 28:
      return merge(DecFlags<8>(f));
    case 29: return merge(DecFlags<16>(f));
    case 30:
      return merge(DecFlags<32>(f));
    /* 31-33 TEST */ case 31:
      return merge(LogicFlagsOf<8>(f));
    case 32: return merge(LogicFlagsOf<16>(f));
    case 33:
      return merge(LogicFlagsOf<32>(f));
    /* 34-36 SHL  */ case 34:
      return merge(ShlFlags<8>(f));
    case 35: return merge(ShlFlags<16>(f));
    case 36:
      return merge(ShlFlags<32>(f));
    /* 37-39 SHR  */ case 37:
      return merge(ShrFlags<8>(f));
    case 38: return merge(ShrFlags<16>(f));
    case 39:
      return merge(ShrFlags<32>(f));
    /* 40-42 SAR  */ case 40:
      return merge(SarFlags<8>(f));
    case 41: return merge(SarFlags<16>(f));
    case 42:
      return merge(SarFlags<32>(f));
    /* 43-45 ROL  */ case 43:
      return merge(RolFlags<8>(f));
    case 44: return merge(RolFlags<16>(f));
    case 45:
      return merge(RolFlags<32>(f));
    /* 46-48 ROR  */ case 46:
      return merge(RorFlags<8>(f));
    case 47: return merge(RorFlags<16>(f));
    case 48:
      return merge(RorFlags<32>(f));
    /* 49-51 RCL  */ case 49:
      return merge(RclFlags<8>(f));
    case 50: return merge(RclFlags<16>(f));
    case 51:
      return merge(RclFlags<32>(f));
    /* 52-54 RCR  */ case 52:
      return merge(RcrFlags<8>(f));
    case 53: return merge(RcrFlags<16>(f));
    case 54:
      return merge(RcrFlags<32>(f));
    /* 55-57 NEG  */ case 55:
      return merge(NegFlags<8>(f));
    case 56: return merge(NegFlags<16>(f));
    case 57:
      return merge(NegFlags<32>(f));
    /* 58 SHLD 16 */ case 58:
      return merge(Shld16Flags(f));
    /* 59 SHLD 32 */ case 59:
      return merge(ShlFlags<32>(f));
    /* 60 SHRD 16 */ case 60:
      return merge(Shrd16Flags(f));
    /* 61 SHRD 32 */ case 61:
      return merge(ShrFlags<32>(f));
    /* 0 FlagsCurrent, 62 FlagsDirect: nothing pending */
    default: return eflags & Wanted;
  }
}

// Most instructions record nothing, so kind 0 skips the jump table.
template <uint32_t Wanted>
[[gnu::always_inline]] inline uint32_t CurrentFlags(const CpuState& cpu) {
  if (LazyFlags.Kind == FlagsCurrent) return cpu.Eflags & Wanted;
  return FlagsAfter<Wanted>(LazyFlags, cpu.Eflags);
}

}  // namespace FlagRows

// BuildEflags for the instruction step: a single test when nothing is
// pending, which is the case after most instructions.
// The rows themselves are a call away: compiled into every handler that may
// leave flags pending, their jump table and rows would swell the step.
[[gnu::always_inline]] inline void BuildPendingFlags(CpuState& cpu) {
  if (LazyFlags.Kind != FlagsCurrent) BuildEflags(cpu);
}

// The flags of a record that an instruction kept to itself, of a kind known
// where it is compiled: the row is chosen without the jump, and nothing
// passes through the shared record.
template <uint32_t Kind>
[[gnu::always_inline]] inline void BuildFlagsOfKind(CpuState& cpu, LazyFlagsRecord record) {
  record.Kind = Kind;
  cpu.Eflags = FlagRows::FlagsAfter<0xFFFFFFFF>(record, cpu.Eflags);
}
