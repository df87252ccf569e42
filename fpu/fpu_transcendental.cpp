// D9 E0-E7, F0-F7 and F8-FF: the sign operations, FTST and FXAM, the
// partial remainders, FXTRACT, the stack pointer's turns, square root,
// rounding, scaling and the transcendental functions, on ST0 and ST1. The transcendental functions are our own
// (fpu_math.h); the rest are IEEE operations that every host rounds alike.
// A NaN result is made again by the x87's rules from the operands.
// Operands are read before anything is written, and pushes come last.
#include <cmath>
#include <limits>

#include "fpu/fpu_handlers.h"
#include "fpu/fpu_math.h"
#include "fpu/fpu_ops.h"

namespace {

using GroupOp = void (*)(FpuState& fpu);

constexpr uint64_t SignBit = 0x8000000000000000ull;
constexpr double Two63 = 9223372036854775808.0;
// ln 2 as the double nearest, which FYL2X divides by.
constexpr double Ln2 = 0.6931471805599453;

void Nothing(FpuState&) {}

// result into slot, or the x87's NaN for an operation on a (and b) if the
// result is a NaN.
void Store(double& slot, double result, double a) {
  if (std::isnan(result))
    FpuSetBits(slot, FpuNaNResult(FpuBits(a)));
  else
    slot = result;
}
void Store(double& slot, double result, double a, double b) {
  if (std::isnan(result))
    FpuSetBits(slot, FpuNaNResult(FpuBits(a), FpuBits(b)));
  else
    slot = result;
}

// FCHS and FABS work on the sign bit, as the processor does, so a NaN's
// sign changes too and nothing is quieted.
void ChangeSign(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  FpuSetBits(st0, FpuBits(st0) ^ SignBit);
}

void Absolute(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  FpuSetBits(st0, FpuBits(st0) & ~SignBit);
}

void Test(FpuState& fpu) {
  fpu.regs[FpuOperandSlot] = 0.0;
  FpuCompare(fpu, fpu.top, FpuOperandSlot);
}

// Classes as C3 C2 C0: empty 1 0 1, zero 1 0 0, NaN 0 0 1, infinity 0 1 1,
// finite 0 1 0. A denormal double is normal in the 80-bit format, so it
// reports finite, as it would on the processor. C1 is the sign, except
// for an empty register, which leaves C1 alone.
void Examine(FpuState& fpu) {
  uint32_t classBits;
  if (fpu.tags[fpu.top] == TagEmpty) {
    classBits = FpuC3 | FpuC0;
  } else {
    const double& st0 = FpuTop(fpu);
    FpuSetFlag(fpu, FpuC1, (FpuBits(st0) & SignBit) != 0);
    if (st0 == 0.0)
      classBits = FpuC3;
    else if (std::isnan(st0))
      classBits = FpuC0;
    else if (std::isinf(st0))
      classBits = FpuC2 | FpuC0;
    else
      classBits = FpuC2;
  }
  fpu.statusWord = (fpu.statusWord & ~(FpuC3 | FpuC2 | FpuC0)) | classBits;
}

void TwoToXMinusOne(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  Store(st0, FpuTwoToThe(x) - 1.0, x);
}

void YLog2X(FpuState& fpu) {
  const double x = FpuTop(fpu);
  double& st1 = FpuSt(fpu, 1);
  const double y = st1;
  Store(st1, (y / Ln2) * FpuLogarithm(x), x, y);
  FpuDiscardTop(fpu);
}

// Of a NaN or an infinity the x87 pushes the NaN result again, not 1.0.
void PartialTangent(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  Store(st0, FpuTangent(x), x);
  fpu.statusWord &= ~FpuC2;
  FpuPushBits(fpu, std::isnan(st0) ? FpuBits(st0) : FpuBits(1.0));
}

void PartialArctangent(FpuState& fpu) {
  const double x = FpuTop(fpu);
  double& st1 = FpuSt(fpu, 1);
  const double y = st1;
  Store(st1, FpuArctangent2(y, x), x, y);
  fpu.statusWord &= ~FpuC2;
  FpuDiscardTop(fpu);
}

// FPREM and FPREM1: the remainder of ST0 / ST1 with the quotient truncated
// (fmod) or rounded to nearest, ties to even (remainder), both exact for
// every exponent difference. C0, C3 and C1 are bits 2, 1 and 0 of the
// quotient's magnitude, as on the processor; those come from the remainder
// of |ST0| modulo 8 |ST1|, whose quotient has the same low bits (and, 8
// |ST1| being an even multiple, the same parity for the ties). The
// reduction is always reported complete (C2 = 0). Without a quotient (a
// NaN operand, an infinite ST0, a zero ST1) the remainder is a NaN and the
// three bits are cleared.
template <double (*Reduce)(double, double)>
void Remainder(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double dividend = st0;
  const double divisor = FpuSt(fpu, 1);
  const double remainder = Reduce(dividend, divisor);
  uint32_t quotientBits = 0;
  if (!std::isnan(remainder)) {
    const double magnitude = std::fabs(divisor);
    const double modEight = std::fmod(std::fabs(dividend), 8.0 * magnitude);
    // modEight = k * |ST1| + rest exactly, with k in 0..8.
    const double rest = Reduce(modEight, magnitude);
    quotientBits = static_cast<uint32_t>(std::floor((modEight - rest) / magnitude + 0.5)) & 7;
  }
  Store(st0, remainder, dividend, divisor);
  FpuSetFlag(fpu, FpuC0, (quotientBits & 4) != 0);
  FpuSetFlag(fpu, FpuC3, (quotientBits & 2) != 0);
  FpuSetFlag(fpu, FpuC1, (quotientBits & 1) != 0);
  fpu.statusWord &= ~FpuC2;
}

double Truncated(double x, double y) { return std::fmod(x, y); }
double Nearest(double x, double y) { return std::remainder(x, y); }

// FXTRACT: ST0 becomes its exponent and the significand (1 <= |s| < 2,
// signed) is pushed. A zero has the exponent -infinity and keeps its zero,
// an infinity +infinity and itself; a NaN gives itself twice. A denormal
// double is normal in the 80-bit format, so it has its true exponent.
void Extract(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  double exponent;
  double significand;
  if (std::isnan(x)) {
    FpuSetBits(st0, FpuNaNResult(FpuBits(x)));
    return FpuPushBits(fpu, FpuBits(st0));
  }
  if (x == 0.0) {
    exponent = -std::numeric_limits<double>::infinity();
    significand = x;
  } else if (std::isinf(x)) {
    exponent = std::numeric_limits<double>::infinity();
    significand = x;
  } else {
    int power;
    significand = 2.0 * std::frexp(x, &power);
    exponent = power - 1;
  }
  st0 = exponent;
  FpuPushValue(fpu, significand);
}

// FYL2XP1: ST1 = ST1 log2(ST0 + 1), then a pop.
void YLog2XPlusOne(FpuState& fpu) {
  const double x = FpuTop(fpu);
  double& st1 = FpuSt(fpu, 1);
  const double y = st1;
  Store(st1, FpuBinaryLogarithmOnePlus(x, y), x, y);
  FpuDiscardTop(fpu);
}

// FDECSTP and FINCSTP turn TOP without touching a tag or a value; C1 is
// cleared.
void DecrementTop(FpuState& fpu) {
  fpu.top = (fpu.top - 1) & 7;
  fpu.statusWord &= ~FpuC1;
}
void IncrementTop(FpuState& fpu) {
  fpu.top = (fpu.top + 1) & 7;
  fpu.statusWord &= ~FpuC1;
}

void SquareRoot(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  Store(st0, std::sqrt(x), x);
}

// Of a NaN or an infinity both results are the NaN.
void SineCosine(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  const FpuSineCosine both = FpuSineAndCosine(x);
  double cosine;
  Store(st0, both.sine, x);
  Store(cosine, both.cosine, x);
  fpu.statusWord &= ~FpuC2;
  FpuPushBits(fpu, FpuBits(cosine));
}

// Through a signed 64-bit integer, which truncates for rounding control 3
// and makes a zero result +0.0. A NaN, an infinity or a value of 2^63 or
// more is already integral (or has no integer) and stays as it is.
void RoundToInteger(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  if (std::isnan(st0)) {
    FpuSetBits(st0, FpuNaNResult(FpuBits(st0)));  // a signalling NaN is quieted
    return;
  }
  const double rounded = FpuRoundToIntegral(fpu, st0);
  if (!(rounded >= -Two63 && rounded < Two63)) return;
  st0 = static_cast<double>(static_cast<int64_t>(rounded));
}

// ST0 * 2^n with n = ST1 truncated toward zero. ldexp rounds once, as the
// product with an exact power of two would, and stays right where 2^n alone
// would overflow or vanish. Beyond +-4096 every finite ST0 has overflowed
// or vanished, so n is clamped there; an infinite ST1 scales by infinity
// or zero (zero times infinity being invalid).
void Scale(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  const double n = FpuSt(fpu, 1);
  double result;
  if (std::isnan(n)) {
    result = n;
  } else if (std::isinf(n)) {
    result = x * (n > 0.0 ? n : 0.0);
  } else {
    constexpr double Limit = 4096.0;
    const double clamped = n > Limit ? Limit : (n < -Limit ? -Limit : n);
    result = std::ldexp(x, static_cast<int>(clamped));
  }
  Store(st0, result, x, n);
}

void Sine(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  Store(st0, FpuSine(x), x);
  fpu.statusWord &= ~FpuC2;
}

void Cosine(FpuState& fpu) {
  double& st0 = FpuTop(fpu);
  const double x = st0;
  Store(st0, FpuCosine(x), x);
  fpu.statusWord &= ~FpuC2;
}

// clang-format off
constexpr GroupOp D9E0Group[8] = {
    /* E0 */ ChangeSign,  // FCHS
    /* E1 */ Absolute,    // FABS
    /* E2 */ Nothing,     // -
    /* E3 */ Nothing,     // -
    /* E4 */ Test,        // FTST
    /* E5 */ Examine,     // FXAM
    /* E6 */ Nothing,     // -
    /* E7 */ Nothing,     // -
};
// clang-format on

// clang-format off
constexpr GroupOp D9F0Group[8] = {
    /* F0 */ TwoToXMinusOne,     // F2XM1
    /* F1 */ YLog2X,             // FYL2X
    /* F2 */ PartialTangent,     // FPTAN
    /* F3 */ PartialArctangent,  // FPATAN
    /* F4 */ Extract,            // FXTRACT
    /* F5 */ Remainder<Nearest>, // FPREM1
    /* F6 */ DecrementTop,       // FDECSTP
    /* F7 */ IncrementTop,       // FINCSTP
};
// clang-format on

// clang-format off
constexpr GroupOp D9F8Group[8] = {
    /* F8 */ Remainder<Truncated>,  // FPREM
    /* F9 */ YLog2XPlusOne,     // FYL2XP1
    /* FA */ SquareRoot,        // FSQRT
    /* FB */ SineCosine,        // FSINCOS
    /* FC */ RoundToInteger,    // FRNDINT
    /* FD */ Scale,             // FSCALE
    /* FE */ Sine,              // FSIN
    /* FF */ Cosine,            // FCOS
};
// clang-format on

}  // namespace

void FpuGroupD9E0(FpuState& fpu, uint32_t modrm, uint32_t) { D9E0Group[modrm & 7](fpu); }
void FpuGroupD9F0(FpuState& fpu, uint32_t modrm, uint32_t) { D9F0Group[modrm & 7](fpu); }
void FpuGroupD9F8(FpuState& fpu, uint32_t modrm, uint32_t) { D9F8Group[modrm & 7](fpu); }
