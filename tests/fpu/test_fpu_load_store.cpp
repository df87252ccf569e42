// Loads, stores and integer conversions under the rounding control, the
// register moves and the constants.
#include <cmath>
#include <limits>

#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuLoadStore = FpuTest;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct LoadCase {
  const char* what;
  uint32_t opcode;
  uint32_t reg;
  std::vector<uint8_t> bytes;
  uint64_t expected;
};

// clang-format off
const LoadCase LoadCases[] = {
    {"FLD m32real 0.1f widens exactly", 0xD9, 0, {0xCD, 0xCC, 0xCC, 0x3D}, 0x3FB99999A0000000ull},
    {"FLD m64real keeps a signalling NaN's payload", 0xDD, 0, {0x23, 0x01, 0, 0, 0, 0, 0xF0, 0x7F}, SignallingNaNBits},
    {"FLD m64real -0.0", 0xDD, 0, {0, 0, 0, 0, 0, 0, 0, 0x80}, 0x8000000000000000ull},
    {"FILD m16int 0xFFFF is -1", 0xDF, 0, {0xFF, 0xFF, 0x7F, 0x7F}, Bits(-1.0)},
    {"FILD m32int 0x80000000", 0xDB, 0, {0, 0, 0, 0x80}, Bits(-2147483648.0)},
    {"FILD m64int -2^63", 0xDF, 5, {0, 0, 0, 0, 0, 0, 0, 0x80}, Bits(-9223372036854775808.0)},
    {"FILD m64int 2^53 + 1 rounds to even", 0xDF, 5, {1, 0, 0, 0, 0, 0, 0x20, 0}, Bits(9007199254740992.0)},
    {"FILD m64int 2^63 - 1 rounds up to 2^63", 0xDF, 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
     Bits(9223372036854775808.0)},
    {"FILD m64int uses the high word", 0xDF, 5, {0, 0, 0, 0, 1, 0, 0, 0}, Bits(4294967296.0)},
};
// clang-format on

TEST_F(FpuLoadStore, LoadsPushTheConvertedOperand) {
  for (const LoadCase& c : LoadCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(5.0);
    PutBytes(c.bytes);
    Memory(c.opcode, c.reg);
    EXPECT_EQ(fpu().top, 6);
    EXPECT_EQ(StBits(0), c.expected);
    EXPECT_EQ(StTag(0), TagValid);
    EXPECT_EQ(St(1), 5.0);
    EXPECT_EQ(fpu().statusWord, 0u);
  }
}

TEST_F(FpuLoadStore, Real32Stores) {
  struct Case {
    const char* what;
    double value;
    uint32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"0.1 rounds to nearest", 0.1, 0x3DCCCCCD},
      {"beyond the single range becomes infinity", 1e300, 0x7F800000},
      {"negative beyond the range", -1e300, 0xFF800000},
      {"too small becomes -0", -1e-300, 0x80000000},
      {"1.0", 1.0, 0x3F800000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(c.value);
    Memory(0xD9, 2);  // FST m32real
    EXPECT_EQ(MemRead32(At()), c.expected);
    EXPECT_EQ(fpu().top, 7);
    Memory(0xD9, 3, 8);  // FSTP m32real
    EXPECT_EQ(MemRead32(At(8)), c.expected);
    EXPECT_EQ(fpu().top, 0);
    EXPECT_EQ(fpu().tags[7], TagEmpty);
  }
}

TEST_F(FpuLoadStore, Real64LoadAndStoreCopyTheEightBytes) {
  for (uint64_t bits : {SignallingNaNBits, 0xFFF8000000000ABCull, 0x8000000000000001ull, 0x3FB999999999999Aull}) {
    SCOPED_TRACE(bits);
    FpuInit(fpu());
    Put64(bits);
    Memory(0xDD, 0);      // FLD m64real
    Memory(0xDD, 2, 8);   // FST m64real
    Memory(0xDD, 3, 16);  // FSTP m64real
    EXPECT_EQ(Get64(8), bits);
    EXPECT_EQ(Get64(16), bits);
    EXPECT_EQ(fpu().top, 0);
  }
}

// FIST under each rounding control: nearest-even, down, up, toward zero.
struct RoundingCase {
  double value;
  int32_t expected[4];
};
// clang-format off
constexpr RoundingCase RoundingCases[] = {
    {2.5, {2, 2, 3, 2}},
    {-2.5, {-2, -3, -2, -2}},
    {3.5, {4, 3, 4, 3}},
    {0.5, {0, 0, 1, 0}},
    {-0.5, {0, -1, 0, 0}},
    {1.4999999999999998, {1, 1, 2, 1}},
    {-1.5, {-2, -2, -1, -1}},
    {-0.7, {-1, -1, 0, 0}},
    {7.0, {7, 7, 7, 7}},
};
// clang-format on

TEST_F(FpuLoadStore, IntegerStoresRoundUnderTheRoundingControl) {
  for (const RoundingCase& c : RoundingCases)
    for (int32_t mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(testing::Message() << c.value << " rounding " << mode);
      FpuInit(fpu());
      SetRounding(mode);
      Push(c.value);
      Memory(0xDB, 2, 0);  // FIST m32int
      EXPECT_EQ(static_cast<int32_t>(MemRead32(At())), c.expected[mode]);
      Memory(0xDF, 2, 8);  // FIST m16int
      EXPECT_EQ(static_cast<int16_t>(MemRead16(At(8))), c.expected[mode]);
      Memory(0xDF, 7, 16);  // FISTP m64int
      EXPECT_EQ(static_cast<int64_t>(Get64(16)), c.expected[mode]);
      EXPECT_EQ(fpu().top, 0);
    }
}

TEST_F(FpuLoadStore, SixteenBitStoresKeepTheLowHalfOfThe32BitResult) {
  Push(40000.0);
  Memory(0xDF, 2);
  EXPECT_EQ(MemRead16(At()), 0x9C40u);
  Push(-40000.0);
  Memory(0xDF, 3, 4);
  EXPECT_EQ(MemRead16(At(4)), 0x63C0u);
  EXPECT_EQ(buffer[6], 0xA5);
}

// Values an integer store cannot represent write the integer indefinite,
// and the popping forms still pop.
struct IndefiniteCase {
  const char* what;
  double value;
  int32_t rounding;
  uint32_t int16;  // FIST m16int
  uint32_t int32;  // FIST m32int
  uint64_t int64;  // FISTP m64int
};
// clang-format off
const IndefiniteCase IndefiniteCases[] = {
    {"NaN", NaN, 0, 0x8000, 0x80000000, 0x8000000000000000ull},
    {"+infinity", Inf, 0, 0x8000, 0x80000000, 0x8000000000000000ull},
    {"-infinity", -Inf, 3, 0x8000, 0x80000000, 0x8000000000000000ull},
    {"2^31 fits only 64 bits", 2147483648.0, 0, 0x8000, 0x80000000, 0x0000000080000000ull},
    {"2^31 - 0.5 rounds up to 2^31", 2147483647.5, 0, 0x8000, 0x80000000, 0x0000000080000000ull},
    {"2^31 - 0.5 truncates to 2^31 - 1", 2147483647.5, 3, 0xFFFF, 0x7FFFFFFF, 0x000000007FFFFFFFull},
    {"-2^31 - 0.9 truncates to -2^31", -2147483648.9, 3, 0x0000, 0x80000000, 0xFFFFFFFF80000000ull},
    {"-2^31 - 0.9 rounds down past -2^31", -2147483648.9, 1, 0x8000, 0x80000000, 0xFFFFFFFF7FFFFFFFull},
    {"-2^31 - 1", -2147483649.0, 0, 0x8000, 0x80000000, 0xFFFFFFFF7FFFFFFFull},
    {"2^63", 9223372036854775808.0, 0, 0x8000, 0x80000000, 0x8000000000000000ull},
    {"-2^63 is representable in 64 bits", -9223372036854775808.0, 0, 0x8000, 0x80000000, 0x8000000000000000ull},
    {"1e300", 1e300, 2, 0x8000, 0x80000000, 0x8000000000000000ull},
};
// clang-format on

TEST_F(FpuLoadStore, UnrepresentableValuesStoreTheIntegerIndefinite) {
  for (const IndefiniteCase& c : IndefiniteCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    SetRounding(c.rounding);
    Push(c.value);
    Push(c.value);
    Push(c.value);
    Memory(0xDF, 3, 0);  // FISTP m16int
    Memory(0xDB, 3, 4);  // FISTP m32int
    Memory(0xDF, 7, 8);  // FISTP m64int
    EXPECT_EQ(MemRead16(At(0)), c.int16);
    EXPECT_EQ(MemRead32(At(4)), c.int32);
    EXPECT_EQ(Get64(8), c.int64);
    EXPECT_EQ(fpu().top, 0);
  }
}

TEST_F(FpuLoadStore, FldStIFetchesBeforeThePush) {
  Push(1.0);
  Push(2.0);
  Register(0xD9, 0xC0);  // FLD ST(0): duplicates the top
  EXPECT_EQ(St(0), 2.0);
  EXPECT_EQ(St(1), 2.0);
  Register(0xD9, 0xC2);  // FLD ST(2): the old ST2, which is 1.0
  EXPECT_EQ(St(0), 1.0);
  EXPECT_EQ(fpu().top, 4);
}

TEST_F(FpuLoadStore, FldOfAnEmptyRegisterGivesAValidTop) {
  fpu().regs[3] = 6.5;   // physical 3 is ST3 with top 0, and empty
  Register(0xD9, 0xC3);  // FLD ST(3)
  EXPECT_EQ(St(0), 6.5);
  EXPECT_EQ(StTag(0), TagValid);
}

TEST_F(FpuLoadStore, ExchangeSwapsValuesAndTags) {
  for (uint32_t opcode : {0xD9u, 0xDDu, 0xDFu}) {
    SCOPED_TRACE(opcode);
    FpuInit(fpu());
    PushBits(SignallingNaNBits);
    Push(2.0);
    Register(0xDD, 0xC0);    // FFREE ST0
    Register(opcode, 0xC9);  // FXCH ST(1)
    EXPECT_EQ(StBits(0), SignallingNaNBits);
    EXPECT_EQ(StTag(0), TagValid);
    EXPECT_EQ(St(1), 2.0);
    EXPECT_EQ(StTag(1), TagEmpty);
    Register(opcode, 0xC8);  // FXCH ST(0)
    EXPECT_EQ(StBits(0), SignallingNaNBits);
    EXPECT_EQ(fpu().top, 6);
  }
}

TEST_F(FpuLoadStore, StoreToRegisterCopiesValueAndTag) {
  Push(1.0);
  Push(2.0);
  Push(3.0);
  Register(0xDD, 0xC0);  // FFREE ST0: its tag is copied along
  Register(0xDD, 0xD2);  // FST ST(2)
  EXPECT_EQ(St(2), 3.0);
  EXPECT_EQ(StTag(2), TagEmpty);
  EXPECT_EQ(fpu().top, 5);
}

TEST_F(FpuLoadStore, EveryStoreAndPopEncoding) {
  for (uint32_t encoding : {0xDDD9u, 0xD9D9u, 0xDFD1u, 0xDFD9u}) {
    SCOPED_TRACE(encoding);
    FpuInit(fpu());
    Push(1.0);
    Push(2.0);
    Register(encoding >> 8, encoding & 0xFF);  // FSTP ST(1)
    EXPECT_EQ(fpu().top, 7);
    EXPECT_EQ(St(0), 2.0);
    EXPECT_EQ(fpu().tags[6], TagEmpty);
  }
}

TEST_F(FpuLoadStore, FstpSt0JustPops) {
  Push(1.0);
  Push(2.0);
  Register(0xDD, 0xD8);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 1.0);
  EXPECT_EQ(fpu().regs[6], 2.0);
}

TEST_F(FpuLoadStore, FfreeEmptiesWithoutMovingTop) {
  Push(1.0);
  Push(2.0);
  Register(0xDD, 0xC1);  // FFREE ST1
  EXPECT_EQ(fpu().top, 6);
  EXPECT_EQ(St(1), 1.0);
  EXPECT_EQ(StTag(1), TagEmpty);
  Register(0xD8, 0xD1);  // FCOM ST1
  EXPECT_EQ(ConditionCodes(), FpuC3 | FpuC2 | FpuC0);
}

struct ConstantCase {
  uint32_t modrm;
  uint64_t bits;
};
// clang-format off
constexpr ConstantCase ConstantCases[] = {
    {0xE8, 0x3FF0000000000000ull},  // FLD1
    {0xE9, 0x400A934F0979A371ull},  // FLDL2T
    {0xEA, 0x3FF71547652B82FEull},  // FLDL2E
    {0xEB, 0x400921FB54442D18ull},  // FLDPI
    {0xEC, 0x3FD34413509F79FFull},  // FLDLG2
    {0xED, 0x3FE62E42FEFA39EFull},  // FLDLN2
    {0xEE, 0x0000000000000000ull},  // FLDZ
};
// clang-format on

TEST_F(FpuLoadStore, ConstantsAreTheNearestDoubles) {
  for (const ConstantCase& c : ConstantCases) {
    SCOPED_TRACE(c.modrm);
    FpuInit(fpu());
    Register(0xD9, c.modrm);
    EXPECT_EQ(fpu().top, 7);
    EXPECT_EQ(StBits(0), c.bits);
    EXPECT_EQ(StTag(0), TagValid);
  }
  // Checked against the library where it has the value.
  EXPECT_EQ(ConstantCases[3].bits, Bits(3.141592653589793));
  EXPECT_EQ(ConstantCases[5].bits, Bits(std::log(2.0)));
  EXPECT_EQ(ConstantCases[1].bits, Bits(3.321928094887362));
}

}  // namespace
