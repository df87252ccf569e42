// The compare family: condition codes for empty, equal, lower, higher and
// unordered operands, and how many registers each compare form pops.
#include <cmath>
#include <limits>

#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuCompareTest = FpuTest;

constexpr uint32_t Unordered = FpuC3 | FpuC2 | FpuC0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct CompareCase {
  const char* what;
  double st0;
  double st1;
  bool st0Empty;
  bool st1Empty;
  uint32_t expected;
};

// clang-format off
const CompareCase CompareCases[] = {
    {"lower sets C0", 1.0, 2.0, false, false, FpuC0},
    {"equal sets C3", 2.0, 2.0, false, false, FpuC3},
    {"higher clears all three", 3.0, 2.0, false, false, 0},
    {"+0 equals -0", 0.0, -0.0, false, false, FpuC3},
    {"-infinity is below +infinity", -Inf, Inf, false, false, FpuC0},
    {"infinity equals itself", Inf, Inf, false, false, FpuC3},
    {"empty ST0 is unordered", 1.0, 2.0, true, false, Unordered},
    {"empty ST(i) is unordered", 1.0, 2.0, false, true, Unordered},
    // As on the processor: code compiled for isnan (x != x) or for x > y
    // reads C2 and must not take a NaN for a greater value.
    {"NaN in ST0 is unordered", NaN, 2.0, false, false, Unordered},
    {"NaN in ST(i) is unordered", 2.0, NaN, false, false, Unordered},
    {"NaN against itself is unordered", NaN, NaN, false, false, Unordered},
};
// clang-format on

TEST_F(FpuCompareTest, ConditionCodesOfARegisterCompare) {
  for (const CompareCase& c : CompareCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = Unordered ^ (c.expected | FpuC1);  // every code starts opposite to the result, C1 set
    Push(c.st1);
    Push(c.st0);
    if (c.st0Empty) Register(0xDD, 0xC0);  // FFREE ST0
    if (c.st1Empty) Register(0xDD, 0xC1);  // FFREE ST1
    Register(0xD8, 0xD1);                  // FCOM ST1
    EXPECT_EQ(ConditionCodes(), c.expected | FpuC1) << std::hex << ConditionCodes();
  }
}

TEST_F(FpuCompareTest, MemoryOperandsCompareAsValid) {
  struct Case {
    const char* what;
    double operand;
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"1.0 against 2.0 is lower", 2.0, FpuC0},
      {"1.0 against 1.0 is equal", 1.0, FpuC3},
      {"1.0 against 0.5 is higher", 0.5, 0},
      {"a NaN operand is unordered", NaN, Unordered},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Put64(Bits(c.operand));
    Push(1.0);
    Memory(0xDC, 2);  // FCOM m64real
    EXPECT_EQ(ConditionCodes(), c.expected);
    EXPECT_EQ(fpu().top, 7);
  }
}

TEST_F(FpuCompareTest, IntegerCompareUsesTheSignExtendedOperand) {
  Put16(0xFFFF);  // -1
  Push(-1.0);
  Memory(0xDE, 2);  // FICOM m16int
  EXPECT_EQ(ConditionCodes(), FpuC3);
  Put32(0xFFFFFFFE);  // -2
  Memory(0xDA, 2);    // FICOM m32int
  EXPECT_EQ(ConditionCodes(), 0u);
}

TEST_F(FpuCompareTest, EmptyTopIsUnorderedWhateverTheOperand) {
  Put64(Bits(1.0));
  Memory(0xDC, 2);  // FCOM after FNINIT: ST0 empty
  EXPECT_EQ(ConditionCodes(), Unordered);
}

// ST0 = 1, ST1 = 2, ST2 = 3, and a memory operand of 2: every compare sees
// "lower" and pops as many registers as its form says.
struct PopCase {
  const char* what;
  uint32_t opcode;
  int32_t modrm;  // register form, or -1 - reg for a memory form
  int pops;
};

// clang-format off
const PopCase PopCases[] = {
    {"D8 /2 FCOM m32real", 0xD8, -1 - 2, 0},
    {"D8 /3 FCOMP m32real", 0xD8, -1 - 3, 1},
    {"DA /2 FICOM m32int", 0xDA, -1 - 2, 0},
    {"DA /3 FICOMP m32int", 0xDA, -1 - 3, 1},
    {"DC /2 FCOM m64real", 0xDC, -1 - 2, 0},
    {"DC /3 FCOMP m64real", 0xDC, -1 - 3, 1},
    {"DE /2 FICOM m16int", 0xDE, -1 - 2, 0},
    {"DE /3 FICOMP m16int", 0xDE, -1 - 3, 1},
    {"D8 D1 FCOM ST1", 0xD8, 0xD1, 0},
    {"D8 D9 FCOMP ST1", 0xD8, 0xD9, 1},
    {"DC D1 FCOM ST1 (alias)", 0xDC, 0xD1, 0},
    {"DC D9 FCOMP ST1 (alias)", 0xDC, 0xD9, 1},
    {"DD E1 FUCOM ST1", 0xDD, 0xE1, 0},
    {"DD E9 FUCOMP ST1", 0xDD, 0xE9, 1},
    {"DE D1 FCOMP ST1 (alias)", 0xDE, 0xD1, 1},
    {"DE D9 FCOMPP", 0xDE, 0xD9, 2},
    {"DA E9 FUCOMPP", 0xDA, 0xE9, 2},
};
// clang-format on

TEST_F(FpuCompareTest, PopCountsOfTheCompareForms) {
  for (const PopCase& c : PopCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(3.0);
    Push(2.0);
    Push(1.0);
    if (c.modrm >= 0) {
      Register(c.opcode, static_cast<uint32_t>(c.modrm));
    } else {
      if (c.opcode == 0xD8) Put32(Bits32(2.0f));
      if (c.opcode == 0xDA) Put32(2);
      if (c.opcode == 0xDC) Put64(Bits(2.0));
      if (c.opcode == 0xDE) Put16(2);
      Memory(c.opcode, static_cast<uint32_t>(-1 - c.modrm));
    }
    EXPECT_EQ(ConditionCodes(), FpuC0);
    EXPECT_EQ(fpu().top, 5 + c.pops);
    for (int popped = 0; popped < c.pops; ++popped) EXPECT_EQ(fpu().tags[5 + popped], TagEmpty) << popped;
  }
}

TEST_F(FpuCompareTest, FcomppComparesWithSt1NotWithStI) {
  Push(5.0);
  Push(2.0);
  Push(2.0);  // ST0 = ST1 = 2
  Register(0xDE, 0xD9);
  EXPECT_EQ(ConditionCodes(), FpuC3);
  EXPECT_EQ(St(0), 5.0);
}

// FUCOMPP is the compare compilers emit for plain comparisons of doubles.
TEST_F(FpuCompareTest, FucomppComparesSt0WithSt1AndPopsTwice) {
  Push(7.0);
  Push(4.0);
  Push(9.0);  // ST0 = 9 > ST1 = 4
  fpu().statusWord = Unordered;
  Register(0xDA, 0xE9);
  EXPECT_EQ(ConditionCodes(), 0u);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 7.0);
  EXPECT_EQ(fpu().tags[5], TagEmpty);
  EXPECT_EQ(fpu().tags[6], TagEmpty);
}

TEST_F(FpuCompareTest, FtstComparesWithPositiveZero) {
  struct Case {
    const char* what;
    double st0;
    bool empty;
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"-3 is below zero", -3.0, false, FpuC0},
      {"+0 is zero", 0.0, false, FpuC3},
      {"-0 is zero", -0.0, false, FpuC3},
      {"2 is above zero", 2.0, false, 0},
      {"an empty ST0 is unordered", 1.0, true, Unordered},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().regs[8] = 99.0;
    Push(c.st0);
    if (c.empty) Register(0xDD, 0xC0);
    Register(0xD9, 0xE4);
    EXPECT_EQ(ConditionCodes(), c.expected);
    EXPECT_EQ(Bits(fpu().regs[8]), Bits(0.0));
    EXPECT_EQ(fpu().top, 7);
  }
}

}  // namespace
