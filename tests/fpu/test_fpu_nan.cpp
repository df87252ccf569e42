// NaN results bit for bit as x87 silicon gives them (53-bit precision,
// exceptions masked), whatever the host's own rules: the negative real
// indefinite for an invalid operation, of two NaNs the quiet one, else the
// larger significand, else the positive one, and a signalling NaN quieted
// with its sign and payload. Every row was run on the processor.
#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuNaN = FpuTest;

constexpr uint64_t Indefinite = 0xFFF8000000000000ull;
constexpr uint64_t Zero = 0x0000000000000000ull;
constexpr uint64_t NegZero = 0x8000000000000000ull;
constexpr uint64_t One = 0x3FF0000000000000ull;
constexpr uint64_t NegOne = 0xBFF0000000000000ull;
constexpr uint64_t Two = 0x4000000000000000ull;
constexpr uint64_t Three = 0x4008000000000000ull;
constexpr uint64_t Five = 0x4014000000000000ull;
constexpr uint64_t Inf = 0x7FF0000000000000ull;
constexpr uint64_t NegInf = 0xFFF0000000000000ull;
// NaNs by kind (Q quiet, S signalling) and significand; N: the sign is set.
constexpr uint64_t Q1 = 0x7FF8000000000001ull;
constexpr uint64_t Q1N = 0xFFF8000000000001ull;
constexpr uint64_t Q2 = 0x7FF8000000000002ull;
constexpr uint64_t Q2N = 0xFFF8000000000002ull;
constexpr uint64_t S1 = 0x7FF0000000000001ull;
constexpr uint64_t S1N = 0xFFF0000000000001ull;
constexpr uint64_t S2 = 0x7FF0000000000002ull;
constexpr uint64_t SLarge = 0x7FF4000000000000ull;  // a larger significand than any Q above
constexpr uint64_t S456N = 0xFFF4000000000456ull;

// clang-format off
const TwoRegisterCase TwoOperandCases[] = {
    {"0 / 0 is the negative indefinite",                   0xD8, 0xF1, Zero, Zero, 0, Indefinite},
    {"inf - inf",                                          0xD8, 0xE1, Inf, Inf, 0, Indefinite},
    {"-inf + inf",                                         0xD8, 0xC1, NegInf, Inf, 0, Indefinite},
    {"0 * -inf",                                           0xD8, 0xC9, Zero, NegInf, 0, Indefinite},
    {"-inf / inf, reversed",                               0xD8, 0xF9, Inf, NegInf, 0, Indefinite},
    {"two QNaNs: the larger significand, its sign kept",   0xD8, 0xC1, Q1, Q2N, 0, Q2N},
    {"two QNaNs in the other order: the same",             0xD8, 0xC1, Q2N, Q1, 0, Q2N},
    {"a QNaN and its negative: the positive one",          0xD8, 0xC1, Q1N, Q1, 0, Q1},
    {"in the other order, reversed: the positive one",     0xD8, 0xE9, Q1, Q1N, 0, Q1},
    {"a QNaN wins over an SNaN of larger significand",     0xD8, 0xC9, SLarge, Q1, 0, Q1},
    {"two SNaNs: the larger significand, quieted",         0xD8, 0xE1, S1, S2, 0, Q2},
    {"an SNaN and its negative: the positive one, quiet",  0xD8, 0xF1, S1N, S1, 0, Q1},
    {"an SNaN and a number: quieted, sign and payload",    0xD8, 0xF9, One, 0xFFF0000000000456ull, 0, 0xFFF8000000000456ull},
    {"a QNaN and a number: the QNaN as it is",             0xD8, 0xE9, Q2N, One, 0, Q2N},
    {"DC F9 writes the indefinite to ST1",                 0xDC, 0xF9, Zero, Zero, 1, Indefinite},
    {"DE F9 (FDIVP) pops and leaves it in ST0",            0xDE, 0xF9, Zero, Zero, 0, Indefinite},
    {"DE E9 (FSUBP) of two QNaNs",                         0xDE, 0xE9, Q1, Q2, 0, Q2},
};
// clang-format on

TEST_F(FpuNaN, RegisterArithmetic) {
  for (const TwoRegisterCase& c : TwoOperandCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c), c.expected) << std::hex << StBits(c.at);
    EXPECT_EQ(fpu().statusWord, 0u);
  }
}

struct MemoryCase {
  const char* what;
  uint32_t opcode;
  uint32_t reg;
  uint64_t st0;
  uint64_t operand;  // a 32-bit operand in the low half
  uint64_t expected;
};
// clang-format off
const MemoryCase MemoryCases[] = {
    {"FADD m32: a QNaN in ST0 wins over a signalling operand",   0xD8, 0, Q1, 0x7FA00000, Q1},
    {"FADD m32: the signalling operand's larger significand",    0xD8, 0, S1, 0x7FA00000, 0x7FFC000000000000ull},
    {"FMUL m32: two QNaNs, the operand's significand larger",    0xD8, 1, Q1, 0x7FE00000, 0x7FFC000000000000ull},
    {"FSUBR m32: a signalling operand widened and quieted",      0xD8, 5, One, 0xFF800001, 0xFFF8000020000000ull},
    {"FDIV m64: 0 / 0",                                          0xDC, 6, Zero, Zero, Indefinite},
    {"FADD m64: a QNaN in ST0 wins over a signalling operand",   0xDC, 0, Q1, SLarge, Q1},
    {"FDIVR m64: a signalling operand and a number",             0xDC, 7, One, S1N, Q1N},
    {"FIDIV m32int: 0 / 0",                                      0xDA, 6, Zero, 0, Indefinite},
    {"FIMUL m16int: infinity times 0",                           0xDE, 1, Inf, 0, Indefinite},
    {"FIADD m32int: a signalling ST0 quieted",                   0xDA, 0, S1, 5, Q1},
};
// clang-format on

TEST_F(FpuNaN, MemoryArithmetic) {
  for (const MemoryCase& c : MemoryCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Put64(c.operand);
    PushBits(c.st0);
    Memory(c.opcode, c.reg);
    EXPECT_EQ(StBits(0), c.expected) << std::hex << StBits(0);
  }
}

// D9 group members on ST0 and ST1, with 5.0 beneath them. Every condition
// code starts set; codes is what they are afterwards.
struct StackCase {
  const char* what;
  uint32_t modrm;
  uint64_t st0;
  uint64_t st1;
  uint64_t newSt0;
  uint64_t newSt1;
  int32_t depth;  // registers in use afterwards
  uint32_t codes;
};
constexpr uint32_t AllCodes = FpuC0 | FpuC1 | FpuC2 | FpuC3;
constexpr uint32_t NoC2 = FpuC0 | FpuC1 | FpuC3;
// clang-format off
const StackCase StackCases[] = {
    {"FSQRT of -1",                                  0xFA, NegOne, One, Indefinite, One, 3, AllCodes},
    {"FSQRT of -inf",                                0xFA, NegInf, One, Indefinite, One, 3, AllCodes},
    {"FSQRT of -0 is -0",                            0xFA, NegZero, One, NegZero, One, 3, AllCodes},
    {"FSQRT of an SNaN quiets it",                   0xFA, S456N, One, 0xFFFC000000000456ull, One, 3, AllCodes},
    {"FRNDINT of an SNaN quiets it",                 0xFC, S1, One, Q1, One, 3, AllCodes},
    {"F2XM1 of an SNaN quiets it",                   0xF0, S456N, One, 0xFFFC000000000456ull, One, 3, AllCodes},
    {"FSIN of +inf",                                 0xFE, Inf, One, Indefinite, One, 3, NoC2},
    {"FCOS of -inf",                                 0xFF, NegInf, One, Indefinite, One, 3, NoC2},
    {"FSIN of a QNaN",                               0xFE, Q2N, One, Q2N, One, 3, NoC2},
    {"FPTAN of +inf pushes the indefinite, not 1",   0xF2, Inf, One, Indefinite, Indefinite, 4, NoC2},
    {"FPTAN of a QNaN pushes it again",              0xF2, Q2N, One, Q2N, Q2N, 4, NoC2},
    {"FSINCOS of -inf: both indefinite",             0xFB, NegInf, One, Indefinite, Indefinite, 4, NoC2},
    {"FSINCOS of an SNaN: both quieted",             0xFB, S1, One, Q1, Q1, 4, NoC2},
    {"FPATAN of two QNaNs",                          0xF3, Q1, Q2N, Q2N, Five, 2, NoC2},
    {"FPATAN of an SNaN and 0",                      0xF3, S1, Zero, Q1, Five, 2, NoC2},
    {"FYL2X of -1",                                  0xF1, NegOne, One, Indefinite, Five, 2, AllCodes},
    {"FYL2X: 0 * log2 0",                            0xF1, Zero, Zero, Indefinite, Five, 2, AllCodes},
    {"FYL2X: inf * log2 1",                          0xF1, One, Inf, Indefinite, Five, 2, AllCodes},
    {"FYL2X: -0 * log2 inf",                         0xF1, Inf, NegZero, Indefinite, Five, 2, AllCodes},
    {"FYL2X: -1 * log2 0 is +inf, no NaN",           0xF1, Zero, NegOne, Inf, Five, 2, AllCodes},
    {"FYL2X: a QNaN ST1 wins over an SNaN ST0",      0xF1, S1, Q2, Q2, Five, 2, AllCodes},
    {"FPREM by 0 clears the codes",                  0xF8, Five, Zero, Indefinite, Zero, 3, 0},
    {"FPREM of -inf",                                0xF8, NegInf, Two, Indefinite, Two, 3, 0},
    {"FPREM of two QNaNs",                           0xF8, Q1, Q2N, Q2N, Q2N, 3, 0},
    {"FPREM by an SNaN",                             0xF8, Two, S1, Q1, S1, 3, 0},
    {"FSCALE: 0 * 2^inf",                            0xFD, Zero, Inf, Indefinite, Inf, 3, AllCodes},
    {"FSCALE: -inf * 2^-inf",                        0xFD, NegInf, NegInf, Indefinite, NegInf, 3, AllCodes},
    {"FSCALE by a QNaN",                             0xFD, Three, Q2N, Q2N, Q2N, 3, AllCodes},
    {"FSCALE of an SNaN by a QNaN: the QNaN",        0xFD, S1, Q1N, Q1N, Q1N, 3, AllCodes},
};
// clang-format on

TEST_F(FpuNaN, SingleOperandAndTranscendental) {
  for (const StackCase& c : StackCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    fpu().statusWord = AllCodes;
    PushBits(Five);
    PushBits(c.st1);
    PushBits(c.st0);
    Register(0xD9, c.modrm);
    EXPECT_EQ(StBits(0), c.newSt0) << std::hex << StBits(0);
    EXPECT_EQ(StBits(1), c.newSt1) << std::hex << StBits(1);
    EXPECT_EQ(fpu().top, 8 - c.depth);
    EXPECT_EQ(ConditionCodes(), c.codes) << std::hex << ConditionCodes();
  }
}

// 32-bit reals: FLD widens a NaN's payload and quiets it; FST keeps the
// top of the payload and quiets it.
TEST_F(FpuNaN, Real32LoadsAndStores) {
  struct Case {
    const char* what;
    uint32_t single;
    uint64_t wide;
  };
  // clang-format off
  const Case loads[] = {
      {"an SNaN is quieted, the payload shifted up", 0x7F800123, 0x7FF8002460000000ull},
      {"a negative SNaN",                           0xFFA00456, 0xFFFC008AC0000000ull},
      {"a QNaN as it is",                           0x7FC00001, 0x7FF8000020000000ull},
  };
  const Case stores[] = {
      {"a QNaN's low payload bits drop",           0x7FC00000, 0x7FF8000000000123ull},
      {"an SNaN whose payload drops is quieted",   0x7FC00000, 0x7FF0000000000001ull},
      {"a negative SNaN keeps the top bits",       0xFFE00001, 0xFFF4000020000000ull},
      {"the largest NaN",                          0x7FFFFFFF, 0x7FFFFFFFFFFFFFFFull},
      {"the indefinite",                           0xFFC00000, Indefinite},
  };
  // clang-format on
  for (const Case& c : loads) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Put32(c.single);
    Memory(0xD9, 0);  // FLD m32real
    EXPECT_EQ(StBits(0), c.wide) << std::hex << StBits(0);
  }
  for (const Case& c : stores) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    PushBits(c.wide);
    Memory(0xD9, 3);  // FSTP m32real
    EXPECT_EQ(MemRead32(At()), c.single) << std::hex << MemRead32(At());
    EXPECT_EQ(fpu().top, 0);
  }
}

}  // namespace
