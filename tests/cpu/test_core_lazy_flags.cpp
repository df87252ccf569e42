// The status flags derived from each kind of recorded operation, checked
// against hand-worked cases.
#include <gtest/gtest.h>

#include <cstdint>

#include "cpu/lazy_flags.h"
#include "tests/cpu/test_core_flags_check.h"

namespace {

constexpr uint32_t CF = FlagCF, PF = FlagPF, AF = FlagAF, ZF = FlagZF, SF = FlagSF, OF = FlagOF;
constexpr uint32_t None = 0, All = StatusFlags;

// IF, ID and bit 1 besides whatever status flags a case starts with.
constexpr uint32_t Base = 0x00200202;

struct FlagCase {
  const char* what;
  uint32_t kind, operand1, operand2, result, carryIn;
  uint32_t before;  // status flags before
  uint32_t after;   // status flags after
};

// clang-format off
constexpr FlagCase FlagCases[] = {
    // Additions and subtractions.
    {"ADD8 FF+01 wraps to 0", 1, 0xFF, 0x01, 0x100, 0, None, CF | ZF | AF | PF},
    {"ADD8 7F+01 overflows to 80", 1, 0x7F, 0x01, 0x80, 0, All, AF | SF | OF},
    {"ADD8 1+FF recorded unmasked as 100", 1, 0x01, 0xFF, 0x100, 0, None, CF | ZF | AF | PF},
    {"ADD16 FFFF+1 carries out of bit 15", 2, 0xFFFF, 0x0001, 0x10000, 0, None, CF | ZF | AF | PF},
    {"ADD16 AX=5 plus sign-extended -1", 2, 0x0005, 0xFFFFFFFF, 0x00000004, 0, None, CF | AF},
    {"ADD32 80000000+80000000 overflows to 0", 3, 0x80000000, 0x80000000, 0, 0, None, CF | ZF | PF | OF},
    {"ADD32 1+2 sets nothing but parity of 3", 3, 1, 2, 3, 0, All, PF},
    {"SUB32 0-1 borrows", 18, 0, 1, 0xFFFFFFFF, 0, None, CF | AF | SF | PF},
    {"SUB8 80-01 overflows to 7F", 16, 0x80, 0x01, 0x7F, 0, None, AF | OF},
    {"SUB16 equal operands give zero", 17, 0x1234, 0x1234, 0, 0, All, ZF | PF},
    {"CMP8 01-02 borrows", 22, 0x01, 0x02, 0xFFFFFFFF, 0, None, CF | AF | SF | PF},
    {"CMP32 7FFFFFFF-FFFFFFFF overflows", 24, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0, None, CF | SF | OF | PF},
    {"ADC8 10+FF+1 equals a: carry", 7, 0x10, 0xFF, 0x110, 1, None, CF | AF},
    {"ADC8 10+FF+0 carries below a", 7, 0x10, 0xFF, 0x10F, 0, None, CF | PF},
    {"ADC8 00+00+1 gives 1, no carry", 7, 0x00, 0x00, 0x01, 1, All, None},
    {"ADC32 FFFFFFFF+0+1 wraps to 0", 9, 0xFFFFFFFF, 0, 0, 1, None, CF | ZF | AF | PF},
    {"ADC16 7FFF+0+1 overflows", 8, 0x7FFF, 0, 0x8000, 1, None, AF | SF | OF | PF},
    {"SBB8 10-FF-1 equals a: borrow", 10, 0x10, 0xFF, 0xFFFFFF10, 1, None, CF | AF},
    {"SBB8 10-FF-0 borrows too", 10, 0x10, 0xFF, 0xFFFFFF11, 0, None, CF | AF | PF},
    {"SBB16 0-0-1 borrows", 11, 0, 0, 0xFFFFFFFF, 1, None, CF | AF | SF | PF},
    {"SBB32 5-5-0 is zero", 12, 5, 5, 0, 0, All, ZF | PF},
    {"SBB32 5-4-1 is zero without borrow", 12, 5, 4, 0, 1, All, ZF | PF},
    // INC and DEC keep CF.
    {"INC8 7F overflows, CF kept set", 25, 0x7F, 0, 0x80, 0, CF, CF | AF | SF | OF},
    {"INC8 7F overflows, CF kept clear", 25, 0x7F, 0, 0x80, 0, None, AF | SF | OF},
    {"INC8 FF wraps to 0 without CF", 25, 0xFF, 0, 0x100, 0, None, ZF | AF | PF},
    {"INC16 7FFF overflows", 26, 0x7FFF, 0, 0x8000, 0, CF, CF | AF | SF | OF | PF},
    {"INC32 7FFFFFFF overflows", 27, 0x7FFFFFFF, 0, 0x80000000, 0, None, AF | SF | OF | PF},
    {"DEC8 80 overflows to 7F, CF kept clear", 28, 0x80, 0, 0x7F, 0, None, AF | OF},
    {"DEC8 80 overflows to 7F, CF kept set", 28, 0x80, 0, 0x7F, 0, CF, CF | AF | OF},
    {"DEC16 8000 overflows", 29, 0x8000, 0, 0x7FFF, 0, None, AF | OF | PF},
    {"DEC32 1 gives 0", 30, 1, 0, 0, 0, All, CF | ZF | PF},
    {"DEC32 0 gives FFFFFFFF", 30, 0, 0, 0xFFFFFFFF, 0, None, AF | SF | PF},
    // NEG.
    {"NEG8 0 is 0 without carry", 55, 0x00, 0, 0x00, 0, All, ZF | PF},
    {"NEG8 1 is FF", 55, 0x01, 0, 0xFF, 0, None, CF | AF | SF | PF},
    {"NEG8 80 overflows", 55, 0x80, 0, 0x80, 0, None, CF | SF | OF},
    {"NEG16 8000 overflows", 56, 0x8000, 0, 0x8000, 0, None, CF | SF | OF | PF},
    {"NEG32 10 borrows without AF", 57, 0x10, 0, 0xFFFFFFF0, 0, None, CF | SF | PF},
    // Logic: CF and OF clear, AF kept.
    {"OR8 keeps AF set", 4, 0x0F, 0xF0, 0xFF, 0, All, AF | SF | PF},
    {"OR16 keeps AF clear", 5, 0, 0, 0, 0, None, ZF | PF},
    {"AND32 keeps AF set", 15, 0x80000001, 0x80000000, 0x80000000, 0, All, AF | SF | PF},
    {"XOR8 of equal values keeps AF clear", 19, 0x5A, 0x5A, 0, 0, CF | OF, ZF | PF},
    {"TEST16 of 8000 keeps AF set", 32, 0x8000, 0xFFFF, 0x8000, 0, AF, AF | SF | PF},
    {"TEST8 reads only the low byte of the result", 31, 0, 0, 0x0100, 0, None, ZF | PF},
    // SHL: CF is the last bit out; for 8 and 16 bits counts past the width give 0.
    {"SHL8 81 by 1", 34, 0x81, 1, 0x02, 0, None, CF | OF},
    {"SHL8 01 by 8 moves bit 0 out", 34, 0x01, 8, 0x00, 0, None, CF | ZF | PF},
    {"SHL8 FF by 9 has nothing left to move out", 34, 0xFF, 9, 0x00, 0, All, ZF | PF | OF | AF},
    {"SHL8 FF by 31", 34, 0xFF, 31, 0x00, 0, None, ZF | PF | OF},
    {"SHL16 0001 by 16 moves bit 0 out", 35, 0x0001, 16, 0, 0, None, CF | ZF | PF},
    {"SHL16 FFFF by 17 gives no carry", 35, 0xFFFF, 17, 0, 0, None, ZF | PF | OF},
    {"SHL32 by 31 takes bit 1", 36, 0x00000002, 31, 0x00000000, 0, None, CF | ZF | PF},
    {"SHL32 by 31 of bit 0 sets the sign", 36, 0x00000001, 31, 0x80000000, 0, None, SF | OF | PF},
    {"SHL32 C0000000 by 1", 36, 0xC0000000, 1, 0x80000000, 0, None, CF | SF | PF},
    // SHR: CF is bit n-1.
    {"SHR8 81 by 1", 37, 0x81, 1, 0x40, 0, None, CF | OF},
    {"SHR8 80 by 8 moves bit 7 out", 37, 0x80, 8, 0, 0, None, CF | ZF | PF | OF},
    {"SHR8 FF by 9 has nothing left to move out", 37, 0xFF, 9, 0, 0, All, ZF | PF | OF | AF},
    {"SHR16 8000 by 16", 38, 0x8000, 16, 0, 0, None, CF | ZF | PF | OF},
    {"SHR16 FFFF by 20", 38, 0xFFFF, 20, 0, 0, None, ZF | PF | OF},
    {"SHR32 by 31 takes bit 30", 39, 0x40000000, 31, 0, 0, None, CF | ZF | PF},
    {"SHR32 80000000 by 31", 39, 0x80000000, 31, 1, 0, None, OF},
    // SAR: copies of the sign beyond the top bit.
    {"SAR8 81 by 1", 40, 0x81, 1, 0xC0, 0, None, CF | SF | PF},
    {"SAR8 80 by 8 (clamped)", 40, 0x80, 8, 0xFF, 0, None, CF | SF | PF},
    {"SAR8 7F by 8 (clamped)", 40, 0x7F, 8, 0x00, 0, All, ZF | PF | AF},
    {"SAR16 8000 by 16 (clamped)", 41, 0x8000, 16, 0xFFFF, 0, None, CF | SF | PF},
    {"SAR32 80000000 by 31 takes bit 30", 42, 0x80000000, 31, 0xFFFFFFFF, 0, None, SF | PF},
    {"SAR32 C0000000 by 31", 42, 0xC0000000, 31, 0xFFFFFFFF, 0, OF, CF | SF | PF},
    // Rotates leave ZF SF AF PF.
    {"ROL8 81 by 1", 43, 0x81, 1, 0x03, 0, ZF | SF | AF | PF, CF | OF | ZF | SF | AF | PF},
    {"ROL8 by 8 records count 0 and still sets CF", 43, 0x81, 0, 0x81, 0, OF, CF},
    {"ROL16 4000 by 1", 44, 0x4000, 1, 0x8000, 0, CF | ZF, ZF | OF},
    {"ROL32 80000000 by 1", 45, 0x80000000, 1, 0x00000001, 0, None, CF | OF},
    {"ROR8 01 by 1", 46, 0x01, 1, 0x80, 0, PF, CF | OF | PF},
    {"ROR16 0002 by 1", 47, 0x0002, 1, 0x0001, 0, All, ZF | SF | AF | PF},
    {"ROR32 1 by 1", 48, 0x00000001, 1, 0x80000000, 0, None, CF | OF},
    {"RCL8 keeps the CF it wrote", 49, 0x40, 1, 0x80, 0, CF | ZF, CF | ZF | OF},
    {"RCL16 keeps a clear CF", 50, 0x8000, 1, 0x0001, 0, SF | PF | AF, SF | PF | AF | OF},
    {"RCL32 no overflow", 51, 0x00000001, 1, 0x00000002, 0, OF, None},
    {"RCR8 by 1 moves bit 0 out", 52, 0x01, 1, 0x00, 0, None, CF},
    {"RCR8 by 8 moves bit 7 out", 52, 0x80, 8, 0x00, 0, None, CF | OF},
    {"RCR16 by 16 moves bit 15 out", 53, 0x8000, 16, 0x0000, 0, ZF, CF | OF | ZF},
    {"RCR32 by 31 moves bit 30 out", 54, 0x40000000, 31, 0x00000000, 0, OF, CF},
    // Double shifts; the 16-bit forms read all 32 bits of Operand1.
    {"SHLD16 by 17 takes bit 15 of the source", 58, 0x00018000, 17, 0x0001, 0, None, CF},
    {"SHLD16 by 1 takes bit 31", 58, 0x80000000, 1, 0x0000, 0, None, CF | OF | ZF | PF},
    {"SHLD16 by 4 takes bit 28", 58, 0x12345678, 4, 0x2345, 0, None, CF},
    {"SHLD32 as SHL32", 59, 0x80000001, 1, 0x00000002, 0, None, CF | OF},
    {"SHRD16 by 17 takes bit 16, the source", 60, 0x00010000, 17, 0x8000, 0, None, CF | OF | SF | PF},
    {"SHRD16 by 1 takes bit 0", 60, 0x00018001, 1, 0xC000, 0, None, CF | SF | PF},
    {"SHRD32 as SHR32", 61, 0x00000003, 1, 0x80000001, 0, None, CF | OF | SF},
    // Nothing pending.
    {"kind 0 keeps every flag set", 0, 0xFF, 0x01, 0x100, 1, All, All},
    {"kind 0 keeps every flag clear", 0, 0xFF, 0x01, 0x100, 1, None, None},
    {"MUL wrote CF and OF itself", 62, 0, 0, 0, 0, CF | OF | ZF, CF | OF | ZF},
};
// clang-format on

TEST(LazyFlagKinds, HandWorkedCasesGiveTheirFlags) {
  for (const FlagCase& c : FlagCases) {
    BuildOutcome out = RunRecord(c.kind, c.operand1, c.operand2, c.result, c.carryIn, Base | c.before);
    EXPECT_EQ(out.built & StatusFlags, c.after) << c.what;
    EXPECT_TRUE(WellBehaved(out)) << c.what;
  }
}

// An 8-bit operation may leave older bytes above its own; only the low w bits
// of the record count.
TEST(LazyFlagKinds, BitsAboveTheWidthAreIgnored) {
  for (const FlagCase& c : FlagCases) {
    if (c.kind == 0 || c.kind >= 58) continue;
    uint32_t width = c.kind <= 57 ? 8u << ((c.kind - 1) % 3) : 32;
    if (width == 32) continue;
    uint32_t junk = width == 8 ? 0xA5C3E100 : 0x5AC30000;
    uint32_t op2 = c.operand2;
    // Shift and rotate counts are the low byte of Operand2.
    if (c.kind >= 34 && c.kind <= 54) op2 = (op2 & 0xFF) | 0x7E00;
    BuildOutcome out = RunRecord(c.kind, c.operand1 | junk, op2 | (c.kind >= 34 && c.kind <= 54 ? 0 : junk),
                                 (c.result & (width == 8 ? 0xFF : 0xFFFF)) | junk, c.carryIn, Base | c.before);
    EXPECT_EQ(out.built & StatusFlags, c.after) << c.what << " with bits above the width";
  }
}

TEST(LazyFlagKinds, BuildEflagsKeepsTheOtherBitsAndIsIdempotent) {
  // TF, DF, AC, bit 3 and high bits must survive every kind.
  const uint32_t before = 0xFFFFF728;  // every non-status bit set, status clear
  for (uint32_t kind = 0; kind <= 62; ++kind) {
    BuildOutcome out = RunRecord(kind, 0x80, 0x01, 0x7F, 1, before);
    EXPECT_TRUE(WellBehaved(out)) << "kind " << kind;
  }
}

TEST(LazyFlagKinds, GettersReadEflagsWhenNothingIsPending) {
  CpuState cpu;
  cpu.Eflags = Base | CF | SF;
  LazyFlags = {0x7F, 1, 0x80, FlagsCurrent, 0};
  EXPECT_EQ(GetCarryFlag(cpu), 1u);
  EXPECT_EQ(GetSignFlag(cpu), 1u);
  EXPECT_EQ(GetZeroFlag(cpu), 0u);
  EXPECT_EQ(GetOverflowFlag(cpu), 0u);
  LazyFlags.Kind = FlagsDirect;
  EXPECT_EQ(GetCarryFlag(cpu), 1u);
  EXPECT_EQ(GetOverflowFlag(cpu), 0u);
  EXPECT_EQ(GetParityFlag(cpu), 0u);
}

// JL tests SF != OF: the getters must give comparable values.
TEST(LazyFlagKinds, GettersReturnZeroOrOne) {
  CpuState cpu;
  cpu.Eflags = Base;
  LazyFlags = {0x7F, 0x01, 0x80, 1, 0};  // ADD8 7F+1: SF 1, OF 1
  EXPECT_EQ(GetSignFlag(cpu), GetOverflowFlag(cpu));
  EXPECT_EQ(GetSignFlag(cpu), 1u);
  EXPECT_EQ(GetAuxFlag(cpu), 1u);
  EXPECT_EQ(GetParityFlag(cpu), 0u);
}

TEST(ParityTable, HoldsPfForEvenBitCounts) {
  EXPECT_EQ(ParityTable[0x00], 0x0004);
  EXPECT_EQ(ParityTable[0x01], 0x0000);
  EXPECT_EQ(ParityTable[0x03], 0x0004);
  EXPECT_EQ(ParityTable[0x80], 0x0000);
  EXPECT_EQ(ParityTable[0xFE], 0x0000);
  EXPECT_EQ(ParityTable[0xFF], 0x0004);
}

}  // namespace

namespace {

// Whatever the count byte holds, the flag code stays within defined C++
// (the sanitizer build checks the shifts) and stays consistent.
TEST(LazyFlagKinds, EveryKindIsSafeForEveryCountByte) {
  for (uint32_t kind = 0; kind <= 62; ++kind)
    for (uint32_t count = 0; count < 256; ++count) {
      BuildOutcome out = RunRecord(kind, 0x89ABCDEF, 0xFFFFFF00 | count, 0x13579BDF, 1, 0x00200202);
      ASSERT_TRUE(WellBehaved(out)) << "kind " << kind << " count " << count;
    }
}

}  // namespace
