// D9 E0-FF: sign operations, FXAM, the partial remainder, rounding,
// scaling and the library-backed functions, with their stack effects.
#include <cmath>
#include <limits>

#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuSingle = FpuTest;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr uint32_t Codes = FpuC0 | FpuC1 | FpuC2 | FpuC3;
constexpr uint64_t Indefinite = 0xFFF8000000000000ull;

TEST_F(FpuSingle, SignOperationsActOnTheSignBit) {
  struct Case {
    const char* what;
    uint32_t modrm;
    uint64_t before;
    uint64_t after;
  };
  // clang-format off
  const Case cases[] = {
      {"FCHS +0.0 gives -0.0", 0xE0, 0x0000000000000000ull, 0x8000000000000000ull},
      {"FCHS -3.0", 0xE0, Bits(-3.0), Bits(3.0)},
      {"FCHS -infinity", 0xE0, 0xFFF0000000000000ull, InfinityBits},
      {"FCHS flips a NaN's sign and keeps it signalling", 0xE0, SignallingNaNBits, SignallingNaNBits | (1ull << 63)},
      {"FABS -0.0 gives +0.0", 0xE1, 0x8000000000000000ull, 0x0000000000000000ull},
      {"FABS -2.5", 0xE1, Bits(-2.5), Bits(2.5)},
      {"FABS of a negative NaN", 0xE1, 0xFFF8000000000000ull, QuietNaNBits},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    PushBits(c.before);
    Register(0xD9, c.modrm);
    EXPECT_EQ(StBits(0), c.after);
    EXPECT_EQ(fpu().top, 7);
    EXPECT_EQ(fpu().statusWord, 0u);
  }
}

// FXAM classes as C3 C2 C0, with C1 the sign.
struct ExamineCase {
  const char* what;
  uint64_t value;
  uint32_t expected;
};
// clang-format off
const ExamineCase ExamineCases[] = {
    {"+0.0 is zero", 0x0000000000000000ull, FpuC3},
    {"-0.0 is zero with C1", 0x8000000000000000ull, FpuC3 | FpuC1},
    {"1.0 is a finite number", Bits(1.0), FpuC2},
    {"-1.0 with C1", Bits(-1.0), FpuC2 | FpuC1},
    {"a denormal double is a finite number", 0x0000000000000001ull, FpuC2},
    {"+infinity", InfinityBits, FpuC2 | FpuC0},
    {"-infinity", 0xFFF0000000000000ull, FpuC2 | FpuC0 | FpuC1},
    {"a quiet NaN", QuietNaNBits, FpuC0},
    {"a negative NaN", 0xFFF8000000000000ull, FpuC0 | FpuC1},
};
// clang-format on

TEST_F(FpuSingle, FxamClasses) {
  for (const ExamineCase& c : ExamineCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = Codes & ~c.expected;  // every code starts wrong
    PushBits(c.value);
    Register(0xD9, 0xE5);
    EXPECT_EQ(ConditionCodes(), c.expected) << std::hex << ConditionCodes();
    EXPECT_EQ(fpu().top, 7);
  }
}

TEST_F(FpuSingle, FxamOfAnEmptyRegisterKeepsC1) {
  Push(-1.0);
  Register(0xD9, 0xE5);  // C2 and C1 from a negative finite value
  Register(0xDD, 0xC0);  // FFREE ST0
  Register(0xD9, 0xE5);
  EXPECT_EQ(ConditionCodes(), FpuC3 | FpuC1 | FpuC0);
}

// FPREM: the remainder fmod gives, C0 C3 C1 the low quotient bits of its
// magnitude; rows checked against the processor.
struct RemainderCase {
  const char* what;
  double st0;
  double st1;
  double remainder;
  uint32_t codes;
};
// clang-format off
const RemainderCase RemainderCases[] = {
    {"7 / 2: quotient 3", 7.0, 2.0, 1.0, FpuC3 | FpuC1},
    {"-7 / 2: the quotient's magnitude 3 gives the bits", -7.0, 2.0, -1.0, FpuC3 | FpuC1},
    {"7 / -2", 7.0, -2.0, 1.0, FpuC3 | FpuC1},
    {"13 / 2: quotient 6", 13.0, 2.0, 1.0, FpuC0 | FpuC3},
    {"exact where ST0 - n * ST1 in doubles is not: 10 / 0.1, quotient 99", 10.0, 0.1, 0.09999999999999945,
     FpuC3 | FpuC1},
    {"quotient 2 just below 3", 6.0 - 1e-15, 2.0, 1.9999999999999991, FpuC3},
    {"quotient beyond 2^63: exact remainder and bits", 1e30, 3.0, 1.0, FpuC0 | FpuC1},
    {"negative quotient beyond 2^63", -1e30, 3.0, -1.0, FpuC0 | FpuC1},
    {"quotient overflowing the double range", 1e300, 1e-300, 4.891554850853602e-301, FpuC3},
    {"quotient below 2^63 with a large ST0", 5e18, 7.0, 5.0, FpuC0 | FpuC1},
    {"an infinite divisor leaves ST0", 5.0, Inf, 5.0, 0},
    {"zero dividend keeps its sign", -0.0, 3.0, -0.0, 0},
};
// clang-format on

TEST_F(FpuSingle, FpremRemainderAndQuotientBits) {
  for (const RemainderCase& c : RemainderCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = FpuC2 | (Codes & ~(c.codes | FpuC2));
    Push(c.st1);
    Push(c.st0);
    Register(0xD9, 0xF8);
    EXPECT_EQ(StBits(0), Bits(c.remainder)) << St(0);
    EXPECT_EQ(St(1), c.st1);
    EXPECT_EQ(ConditionCodes(), c.codes) << std::hex << ConditionCodes();
    EXPECT_EQ(fpu().top, 6);
  }
}

TEST_F(FpuSingle, FpremWithoutAQuotientGivesANaNAndClearsTheBits) {
  struct Case {
    double st0;
    double st1;
    uint64_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {5.0, 0.0, Indefinite},  // invalid: the indefinite
      {Inf, 2.0, Indefinite},
      {NaN, 2.0, QuietNaNBits},  // a NaN operand passes
      {2.0, NaN, QuietNaNBits},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.st0 << " / " << c.st1);
    FpuInit(fpu());
    fpu().statusWord = Codes;
    Push(c.st1);
    Push(c.st0);
    Register(0xD9, 0xF8);
    EXPECT_EQ(StBits(0), c.expected) << std::hex << StBits(0);
    EXPECT_EQ(ConditionCodes(), 0u);
  }
}

// FPREM1: the quotient rounded to nearest, ties to even; rows and codes
// as an x86 processor gave them.
// clang-format off
const RemainderCase IeeeRemainderCases[] = {
    {"7 / 2: 3.5 rounds to 4", 7.0, 2.0, -1.0, FpuC0},
    {"5 / 2: 2.5 rounds to the even 2", 5.0, 2.0, 1.0, FpuC3},
    {"-5 / 2", -5.0, 2.0, -1.0, FpuC3},
    {"3 / 2: 1.5 rounds to the even 2", 3.0, 2.0, -1.0, FpuC3},
    {"11.5 / 3: quotient 4", 11.5, 3.0, -0.5, FpuC0},
    {"-7.5 / -2: quotient 4", -7.5, -2.0, 0.5, FpuC0},
    {"1 / 2: 0.5 rounds to 0", 1.0, 2.0, 1.0, 0},
    {"1e10 / 3: quotient 3333333333, 5 modulo 8", 1e10, 3.0, 1.0, FpuC0 | FpuC1},
    {"13 / 1", 13.0, 1.0, 0.0, FpuC0 | FpuC1},
    {"7.9 / 1: quotient 8 has the bits 0", 7.9, 1.0, 7.9 - 8.0, 0},
};
// clang-format on

TEST_F(FpuSingle, Fprem1RoundsTheQuotientToNearest) {
  for (const RemainderCase& c : IeeeRemainderCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = FpuC2 | (Codes & ~(c.codes | FpuC2));
    Push(c.st1);
    Push(c.st0);
    Register(0xD9, 0xF5);
    EXPECT_EQ(StBits(0), Bits(c.remainder)) << St(0);
    EXPECT_EQ(St(1), c.st1);
    EXPECT_EQ(ConditionCodes(), c.codes) << std::hex << ConditionCodes();
  }
  Push(0.0);
  Push(5.0);
  Register(0xD9, 0xF5);
  EXPECT_EQ(StBits(0), Indefinite) << "a zero divisor is invalid";
}

// FXTRACT: the exponent replaces ST0 and the significand is pushed.
TEST_F(FpuSingle, FxtractSplitsExponentAndSignificand) {
  struct Case {
    double value;
    double significand;
    double exponent;
  };
  // clang-format off
  const Case cases[] = {
      {8.0, 1.0, 3.0},
      {-0.375, -1.5, -2.0},
      {1e300, 1.4932217896051503, 996.0},
      {4.9e-324, 1.0, -1074.0},  // a denormal double is normal in 80 bits
      {-0.0, -0.0, -Inf},
      {Inf, Inf, Inf},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FpuInit(fpu());
    Push(c.value);
    Register(0xD9, 0xF4);
    EXPECT_EQ(fpu().top, 6);
    EXPECT_EQ(StBits(0), Bits(c.significand));
    EXPECT_EQ(StBits(1), Bits(c.exponent));
  }
  FpuInit(fpu());
  PushBits(SignallingNaNBits);
  Register(0xD9, 0xF4);
  EXPECT_EQ(StBits(0), SignallingNaNBits | 0x0008000000000000ull) << "a NaN gives itself, quieted, twice";
  EXPECT_EQ(StBits(1), StBits(0));
}

TEST_F(FpuSingle, FsincosLeavesCosineOnTopOfSine) {
  struct Case {
    double value;
    uint64_t cosine;
    uint64_t sine;
  };
  // clang-format off
  const Case cases[] = {
      {0.0, Bits(1.0), Bits(0.0)},
      {0.5, 0x3FEC1528065B7D50ull, 0x3FDEAEE8744B05F0ull},
      {-2.0, 0xBFDAA22657537205ull, 0xBFED18F6EAD1B446ull},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FpuInit(fpu());
    fpu().statusWord = FpuC2;
    Push(c.value);
    Register(0xD9, 0xFB);
    EXPECT_EQ(fpu().top, 6);
    EXPECT_EQ(StBits(0), c.cosine);
    EXPECT_EQ(StBits(1), c.sine);
    EXPECT_EQ(StTag(0), TagValid);
    EXPECT_EQ(ConditionCodes(), 0u);
  }
}

TEST_F(FpuSingle, FptanPushesOneAboveTheTangent) {
  fpu().statusWord = FpuC2;
  Push(0.0);
  Register(0xD9, 0xF2);
  EXPECT_EQ(fpu().top, 6);
  EXPECT_EQ(St(0), 1.0);
  EXPECT_EQ(Bits(St(1)), Bits(0.0));
  EXPECT_EQ(ConditionCodes(), 0u);
  Register(0xD9, 0xF2);  // tan(1.0) on top of the old tangent
  EXPECT_EQ(StBits(1), 0x3FF8EB245CBEE3A6ull);
}

TEST_F(FpuSingle, FpatanAndFyl2xResultEndsInSt0) {
  fpu().statusWord = FpuC2;
  Push(1.0);  // ST1
  Push(1.0);  // ST0
  Register(0xD9, 0xF3);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(StBits(0), 0x3FE921FB54442D18ull);  // pi/4
  EXPECT_EQ(ConditionCodes(), 0u);

  FpuInit(fpu());
  Push(1.0);  // ST1
  Push(8.0);  // ST0
  Register(0xD9, 0xF1);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 2.9999999999999996);  // (1 / log 2) * log 8 in doubles
  EXPECT_EQ(fpu().tags[6], TagEmpty);
}

TEST_F(FpuSingle, OneOperandFunctions) {
  struct Case {
    const char* what;
    uint32_t modrm;
    double value;
    uint64_t expected;
    bool clearsC2;
  };
  // clang-format off
  const Case cases[] = {
      {"F2XM1 1.0", 0xF0, 1.0, Bits(1.0), false},
      {"F2XM1 -1.0", 0xF0, -1.0, Bits(-0.5), false},
      {"FSQRT 2", 0xFA, 2.0, 0x3FF6A09E667F3BCDull, false},
      {"FSQRT of a negative value is the indefinite", 0xFA, -1.0, Indefinite, false},
      {"FSIN 0.5", 0xFE, 0.5, 0x3FDEAEE8744B05F0ull, true},
      {"FCOS 0.5", 0xFF, 0.5, 0x3FEC1528065B7D50ull, true},
      {"FSIN of a huge argument is the sine of that double", 0xFE, 1e22, 0xBFEB453AB76BF397ull, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = FpuC2 | FpuC1;
    Push(c.value);
    Register(0xD9, c.modrm);
    EXPECT_EQ(StBits(0), c.expected) << std::hex << StBits(0);
    EXPECT_EQ(fpu().top, 7);
    EXPECT_EQ(ConditionCodes(), c.clearsC2 ? FpuC1 : FpuC2 | FpuC1);
  }
}

struct RoundCase {
  const char* what;
  uint64_t value;
  int32_t rounding;
  uint64_t expected;
};
// clang-format off
const RoundCase RoundCases[] = {
    {"2.5 to nearest even", Bits(2.5), 0, Bits(2.0)},
    {"3.5 to nearest even", Bits(3.5), 0, Bits(4.0)},
    {"2.5 up", Bits(2.5), 2, Bits(3.0)},
    {"-2.5 down", Bits(-2.5), 1, Bits(-3.0)},
    {"2.7 toward zero", Bits(2.7), 3, Bits(2.0)},
    {"-2.7 toward zero", Bits(-2.7), 3, Bits(-2.0)},
    {"-0.5 to nearest gives +0.0", Bits(-0.5), 0, Bits(0.0)},
    {"-0.3 toward zero gives +0.0", Bits(-0.3), 3, Bits(0.0)},
    {"2^52 + 0.5 needs no rounding", Bits(4503599627370496.5), 0, Bits(4503599627370496.0)},
    {"NaN stays", QuietNaNBits, 0, QuietNaNBits},
    {"+infinity stays", InfinityBits, 1, InfinityBits},
    {"-infinity stays", 0xFFF0000000000000ull, 3, 0xFFF0000000000000ull},
    {"2^63 stays", Bits(9223372036854775808.0), 0, Bits(9223372036854775808.0)},
    {"-2^63 converts", Bits(-9223372036854775808.0), 2, Bits(-9223372036854775808.0)},
    {"1e300 stays", Bits(1e300), 3, Bits(1e300)},
};
// clang-format on

TEST_F(FpuSingle, FrndintUnderEachRoundingControl) {
  for (const RoundCase& c : RoundCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    SetRounding(c.rounding);
    PushBits(c.value);
    Register(0xD9, 0xFC);
    EXPECT_EQ(StBits(0), c.expected) << St(0);
    EXPECT_EQ(fpu().statusWord, 0u);
  }
}

struct ScaleCase {
  const char* what;
  double st0;
  double st1;
  uint64_t expected;
};
// clang-format off
const ScaleCase ScaleCases[] = {
    {"n truncates: 3 * 2^2", 3.0, 2.9, Bits(12.0)},
    {"n truncates toward zero: 3 * 2^-1", 3.0, -1.5, Bits(1.5)},
    {"exact where 2^n alone underflows", std::ldexp(1.0, 1000), -1100.0, Bits(std::ldexp(1.0, -100))},
    {"exact where 2^n alone overflows", std::ldexp(1.0, -1000), 1100.0, Bits(std::ldexp(1.0, 100))},
    {"one rounding into the denormals", 0.75, -1074.0, 0x0000000000000001ull},
    {"an n beyond 2^63 overflows", 3.0, 1e30, InfinityBits},
    {"an n below -2^63 vanishes", 3.0, -1e30, Bits(0.0)},
    {"keeps the sign when it vanishes", -3.0, -1e30, 0x8000000000000000ull},
    {"a huge n leaves zero alone", 0.0, 1e30, Bits(0.0)},
    {"+infinity scales to infinity", 3.0, Inf, InfinityBits},
    {"-infinity scales to zero", 3.0, -Inf, Bits(0.0)},
    {"a NaN scale gives a NaN", 3.0, NaN, QuietNaNBits},
};
// clang-format on

TEST_F(FpuSingle, FscaleMultipliesByAPowerOfTwo) {
  for (const ScaleCase& c : ScaleCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(c.st1);
    Push(c.st0);
    Register(0xD9, 0xFD);
    EXPECT_EQ(StBits(0), c.expected) << St(0);
    EXPECT_EQ(Bits(St(1)), Bits(c.st1));
    EXPECT_EQ(fpu().top, 6);
  }
  FpuInit(fpu());
  Push(Inf);
  Push(0.0);
  Register(0xD9, 0xFD);  // zero times an infinite scale is invalid
  EXPECT_EQ(StBits(0), Indefinite);
}

}  // namespace
