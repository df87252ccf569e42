// The two-operand escapes D8, DA, DC and DE: operand conversion, the six
// arithmetic rows in memory and register forms, and their directions.
#include <cmath>

#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuArith = FpuTest;

// How each memory form turns its operand into the double in the slot.
struct OperandCase {
  const char* what;
  uint32_t opcode;
  std::vector<uint8_t> bytes;
  uint64_t expected;  // bits of the converted operand
};

// clang-format off
const OperandCase OperandCases[] = {
    {"32-bit real 0.1 widens exactly, not to the double 0.1", 0xD8, {0xCD, 0xCC, 0xCC, 0x3D}, 0x3FB99999A0000000ull},
    {"32-bit real -infinity", 0xD8, {0x00, 0x00, 0x80, 0xFF}, 0xFFF0000000000000ull},
    {"32-bit real smallest denormal widens exactly", 0xD8, {0x01, 0x00, 0x00, 0x00}, 0x36A0000000000000ull},
    {"32-bit integer 0xFFFFFFFF is -1", 0xDA, {0xFF, 0xFF, 0xFF, 0xFF}, Bits(-1.0)},
    {"32-bit integer 0x80000000 is -2^31", 0xDA, {0x00, 0x00, 0x00, 0x80}, Bits(-2147483648.0)},
    {"32-bit integer 0x7FFFFFFF", 0xDA, {0xFF, 0xFF, 0xFF, 0x7F}, Bits(2147483647.0)},
    {"64-bit real: the eight bytes are the double", 0xDC, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
     0x3FB999999999999Aull},
    {"16-bit integer 0xFFFF is -1 (sign-extended)", 0xDE, {0xFF, 0xFF, 0x34, 0x12}, Bits(-1.0)},
    {"16-bit integer 0x8000 is -32768", 0xDE, {0x00, 0x80}, Bits(-32768.0)},
    {"16-bit integer 0x7FFF", 0xDE, {0xFF, 0x7F}, Bits(32767.0)},
};
// clang-format on

TEST_F(FpuArith, MemoryOperandsAreConvertedIntoTheSlot) {
  for (const OperandCase& c : OperandCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    PutBytes(c.bytes);
    Push(0.0);
    Memory(c.opcode, 0);  // FADD / FIADD: 0.0 + operand
    EXPECT_EQ(Bits(fpu().regs[8]), c.expected);
    EXPECT_EQ(StBits(0), c.expected);
    EXPECT_EQ(fpu().tags[8], TagValid);
  }
}

// ST0 = 8 and an operand of 2, through each memory form.
struct RowCase {
  uint32_t reg;
  double result;
};
// clang-format off
constexpr RowCase MemoryRows[] = {
    {0, 10.0},  // FADD: ST0 + op
    {1, 16.0},  // FMUL
    {4, 6.0},   // FSUB: ST0 - op
    {5, -6.0},  // FSUBR: op - ST0
    {6, 4.0},   // FDIV: ST0 / op
    {7, 0.25},  // FDIVR: op / ST0
};
// clang-format on

TEST_F(FpuArith, MemoryRowsOfEveryOperandType) {
  struct Operand {
    uint32_t opcode;
    std::vector<uint8_t> two;
  };
  // clang-format off
  const Operand operands[] = {
      {0xD8, {0x00, 0x00, 0x00, 0x40}},                          // 2.0f
      {0xDA, {0x02, 0x00, 0x00, 0x00}},                          // 2
      {0xDC, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}},  // 2.0
      {0xDE, {0x02, 0x00}},                                      // 2
  };
  // clang-format on
  for (const Operand& operand : operands)
    for (const RowCase& row : MemoryRows) {
      SCOPED_TRACE(testing::Message() << std::hex << operand.opcode << " /" << row.reg);
      FpuInit(fpu());
      PutBytes(operand.two);
      Push(8.0);
      const uint32_t status = fpu().statusWord;
      Memory(operand.opcode, row.reg);
      EXPECT_EQ(St(0), row.result);
      EXPECT_EQ(fpu().top, 7);
      EXPECT_EQ(fpu().statusWord, status);
    }
}

// Register forms with ST0 = 8, ST1 = 2 and rm = 1: D8 writes ST0, DC writes
// ST1, DE writes ST1 and pops so the result is the new ST0.
struct RegisterCase {
  uint32_t reg;
  double d8;  // ST0 after D8 /reg
  double dc;  // ST1 after DC /reg (and ST0 after DE /reg)
};
// clang-format off
constexpr RegisterCase RegisterRows[] = {
    {0, 10.0, 10.0},   // FADD
    {1, 16.0, 16.0},   // FMUL
    {4, 6.0, 6.0},     // D8 E1 FSUB: ST0 - ST1;   DC E1 FSUBR: ST0 - ST1
    {5, -6.0, -6.0},   // D8 E9 FSUBR: ST1 - ST0;  DC E9 FSUB: ST1 - ST0
    {6, 4.0, 4.0},     // D8 F1 FDIV: ST0 / ST1;   DC F1 FDIVR: ST0 / ST1
    {7, 0.25, 0.25},   // D8 F9 FDIVR: ST1 / ST0;  DC F9 FDIV: ST1 / ST0
};
// clang-format on

TEST_F(FpuArith, D8RegisterFormsWriteSt0) {
  for (const RegisterCase& row : RegisterRows) {
    SCOPED_TRACE(row.reg);
    FpuInit(fpu());
    Push(2.0);
    Push(8.0);
    Register(0xD8, 0xC1 | (row.reg << 3));
    EXPECT_EQ(St(0), row.d8);
    EXPECT_EQ(St(1), 2.0);
    EXPECT_EQ(fpu().top, 6);
  }
}

TEST_F(FpuArith, DCRegisterFormsWriteStI) {
  for (const RegisterCase& row : RegisterRows) {
    SCOPED_TRACE(row.reg);
    FpuInit(fpu());
    Push(2.0);
    Push(8.0);
    Register(0xDC, 0xC1 | (row.reg << 3));
    EXPECT_EQ(St(0), 8.0);
    EXPECT_EQ(St(1), row.dc);
    EXPECT_EQ(fpu().top, 6);
  }
}

TEST_F(FpuArith, DERegisterFormsWriteStIAndPop) {
  for (const RegisterCase& row : RegisterRows) {
    SCOPED_TRACE(row.reg);
    FpuInit(fpu());
    Push(2.0);
    Push(8.0);
    Register(0xDE, 0xC1 | (row.reg << 3));
    EXPECT_EQ(fpu().top, 7);
    EXPECT_EQ(St(0), row.dc);
    EXPECT_EQ(fpu().tags[6], TagEmpty);
  }
}

TEST_F(FpuArith, RegisterFormsReachDeeperRegisters) {
  Push(3.0);  // ST3
  Push(0.0);
  Push(0.0);
  Push(12.0);            // ST0
  Register(0xDC, 0xFB);  // DC FB: FDIV ST3, ST0 -> ST3 = 3 / 12
  EXPECT_EQ(St(3), 0.25);
  Register(0xD8, 0xE3);  // D8 E3: FSUB ST0, ST3 -> 12 - 0.25
  EXPECT_EQ(St(0), 11.75);
}

TEST_F(FpuArith, SameRegisterAsSourceAndDestination) {
  Push(5.0);
  Register(0xDC, 0xC0);  // DC C0: ST0 += ST0
  EXPECT_EQ(St(0), 10.0);
  Register(0xD8, 0xE8);  // D8 E8: ST0 = ST0 - ST0
  EXPECT_EQ(Bits(St(0)), Bits(0.0));
}

TEST_F(FpuArith, RegisterOperandsAreUsedWhateverTheirTags) {
  Push(2.0);
  Push(8.0);
  Register(0xDD, 0xC1);  // FFREE ST1
  Register(0xD8, 0xC1);  // FADD ST0, ST1
  EXPECT_EQ(St(0), 10.0);
}

TEST_F(FpuArith, IeeeResultsWithoutTouchingTheStatusWord) {
  struct Case {
    const char* what;
    double st0;
    double operand;
    uint32_t reg;
    uint64_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"positive / zero is +infinity", 3.0, 0.0, 6, InfinityBits},
      {"negative / zero is -infinity", -3.0, 0.0, 6, 0xFFF0000000000000ull},
      {"positive / -zero is -infinity", 3.0, -0.0, 6, 0xFFF0000000000000ull},
      {"overflow gives infinity", 1e308, 10.0, 1, InfinityBits},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = FpuC1;
    Put64(Bits(c.operand));
    Push(c.st0);
    Memory(0xDC, c.reg);
    EXPECT_EQ(StBits(0), c.expected);
    EXPECT_EQ(fpu().statusWord, FpuC1);
  }
  FpuInit(fpu());
  Put64(Bits(0.0));
  Push(0.0);
  Memory(0xDC, 6);  // 0 / 0: the negative real indefinite on every host
  EXPECT_EQ(StBits(0), 0xFFF8000000000000ull);
  EXPECT_EQ(fpu().statusWord, 0u);
}

// Double arithmetic, not extended: 1e308 * 10 / 10 overflows in between.
TEST_F(FpuArith, IntermediateResultsAreDoubles) {
  Put64(Bits(10.0));
  Push(1e308);
  Memory(0xDC, 1);
  Memory(0xDC, 6);
  EXPECT_EQ(StBits(0), InfinityBits);
}

}  // namespace
