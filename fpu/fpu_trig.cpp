// Sine, cosine, tangent and the two-argument arctangent in double-double.
// The argument of the first three is reduced by pi/2 with enough bits of
// 2/pi for any double (Payne and Hanek's method), so a huge argument gets
// the sine of the double it is, as the C library gives it.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fpu/fpu_double_double.h"
#include "fpu/fpu_math.h"

namespace {

// The bits of 2/pi after the binary point, 32 a word, most significant
// first: enough for the largest exponent of a double plus a window of nine
// words.
// clang-format off
constexpr uint32_t TwoOverPi[40] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};
// clang-format on

// Constants as the double nearest and the double nearest the rest.
constexpr DoubleDouble HalfPi = {std::bit_cast<double>(0x3FF921FB54442D18ull),
                                 std::bit_cast<double>(0x3C91A62633145C07ull)};
constexpr DoubleDouble Pi = {std::bit_cast<double>(0x400921FB54442D18ull),
                             std::bit_cast<double>(0x3CA1A62633145C07ull)};
constexpr DoubleDouble QuarterPi = {std::bit_cast<double>(0x3FE921FB54442D18ull),
                                    std::bit_cast<double>(0x3C81A62633145C07ull)};
constexpr DoubleDouble ThreeQuarterPi = {std::bit_cast<double>(0x4002D97C7F3321D2ull),
                                         std::bit_cast<double>(0x3C9A79394C9E8A0Aull)};

// atan(j/8) for j = 0..8, the centres the arctangent reduces to.
// clang-format off
constexpr uint64_t ArctangentOfEighths[9][2] = {
    /* 0/8 */ {0x0000000000000000ull, 0x0000000000000000ull},
    /* 1/8 */ {0x3FBFD5BA9AAC2F6Eull, 0xBC4CD37686760C17ull},
    /* 2/8 */ {0x3FCF5B75F92C80DDull, 0x3C68AB6E3CF7AFBDull},
    /* 3/8 */ {0x3FD6F61941E4DEF1ull, 0xBC7C63AAE6F6E918ull},
    /* 4/8 */ {0x3FDDAC670561BB4Full, 0x3C7A2B7F222F65E2ull},
    /* 5/8 */ {0x3FE1E00BABDEFEB4ull, 0xBC5928DF287A668Full},
    /* 6/8 */ {0x3FE4978FA3269EE1ull, 0x3C72419A87F2A458ull},
    /* 7/8 */ {0x3FE700A7C5784634ull, 0xBC78C34D25AADEF6ull},
    /* 8/8 */ {0x3FE921FB54442D18ull, 0x3C81A62633145C07ull},
};
// clang-format on

// Below this magnitude sin x and tan x round to x, cos x to 1, and atan t to t.
constexpr double Tiny = 0x1p-27;

// Bits [low, low + 64) of a little-endian multiword number; bits outside
// its count words read as zero.
uint64_t BitWindow(const uint32_t* words, int32_t count, int32_t low) {
  auto word = [words, count](int32_t i) -> uint64_t { return i >= 0 && i < count ? words[i] : 0; };
  const int32_t index = low >> 5;  // floor, also below zero
  const int32_t shift = low & 31;
  const uint64_t pair = word(index) | word(index + 1) << 32;
  if (shift == 0) return pair;
  return (pair >> shift) | (word(index + 2) << (64 - shift));
}

// x = quadrant * pi/2 + r with |r| <= pi/4, for finite |x| > pi/4; returns
// the quadrant modulo 4. x = m * 2^e, m an integer of 53 bits, times 2/pi:
// the bits of 2/pi worth 4 or more (times m * 2^e) drop out, so a window of
// nine words beginning just above the units holds all that matters: the two
// quadrant bits and more than 250 bits of the fraction, enough for the
// doubles closest to a multiple of pi/2 (about 2^-61 away).
int32_t ReduceByHalfPi(double x, DoubleDouble& r) {
  constexpr int32_t Window = 9;
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const uint64_t m = (bits & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
  const int32_t e = static_cast<int32_t>((bits >> 52) & 0x7FF) - 1075;
  const int32_t first = e >= 2 ? (e - 2) / 32 : 0;
  // product = m * window, little-endian words, by schoolbook; its units
  // are at bit point.
  uint32_t product[Window + 2] = {};
  const uint64_t mWords[2] = {m & 0xFFFFFFFFu, m >> 32};
  for (int32_t i = 0; i < Window; ++i) {
    const uint64_t w = TwoOverPi[first + Window - 1 - i];
    uint64_t carry = 0;
    for (int32_t k = 0; k < 2; ++k) {
      const uint64_t sum = product[i + k] + mWords[k] * w + carry;  // below 2^64
      product[i + k] = static_cast<uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + 2] = static_cast<uint32_t>(carry);
  }
  const int32_t point = 32 * (first + Window) - e;
  int32_t quadrant = static_cast<int32_t>(BitWindow(product, Window + 2, point) & 3);
  bool negative = false;
  if ((BitWindow(product, Window + 2, point - 1) & 1) != 0) {
    // A fraction of a half or more: the next quadrant, minus 1 - fraction,
    // which is the two's complement of the fraction's bits.
    ++quadrant;
    negative = true;
    uint64_t carry = 1;
    for (uint32_t& word : product) {
      carry += static_cast<uint32_t>(~word);
      word = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
  }
  int32_t top = point - 1;
  while (top >= 0 && (BitWindow(product, Window + 2, top) & 1) == 0) --top;
  if (top < 0) {
    r = {0.0, 0.0};
  } else {
    // Three pieces of 53 bits below the leading one, each exact as a double.
    constexpr uint64_t Mask53 = (uint64_t{1} << 53) - 1;
    double piece[3];
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t low = top - 52 - 53 * k;
      piece[k] = std::ldexp(static_cast<double>(BitWindow(product, Window + 2, low) & Mask53), low - point);
    }
    const DoubleDouble fraction = Add(QuickTwoSum(piece[0], piece[1]), DoubleDouble{piece[2], 0.0});
    r = Mul(fraction, HalfPi);
    if (negative) r = Negate(r);
  }
  if (x < 0.0) {
    r = Negate(r);
    quadrant = -quadrant;
  }
  return quadrant & 3;
}

// The quadrant and the reduced argument of any finite x.
int32_t Reduce(double x, DoubleDouble& r) {
  if (std::fabs(x) <= QuarterPi.hi) {
    r = {x, 0.0};
    return 0;
  }
  return ReduceByHalfPi(x, r);
}

// sin r and cos r for |r| <= pi/4, from their Taylor series nested as
// r (1 - r^2/(2*3) (1 - r^2/(4*5) (...))) and 1 - r^2/(1*2) (1 - ...).
// The terms left out are below 2^-110 of the sum.
DoubleDouble SineKernel(DoubleDouble r) {
  const DoubleDouble square = Mul(r, r);
  DoubleDouble sum = {1.0, 0.0};
  for (int32_t k = 13; k >= 1; --k)
    sum = Sub(DoubleDouble{1.0, 0.0}, Div(Mul(sum, square), static_cast<double>((2 * k) * (2 * k + 1))));
  return Mul(r, sum);
}

DoubleDouble CosineKernel(DoubleDouble r) {
  const DoubleDouble square = Mul(r, r);
  DoubleDouble sum = {1.0, 0.0};
  for (int32_t k = 15; k >= 1; --k)
    sum = Sub(DoubleDouble{1.0, 0.0}, Div(Mul(sum, square), static_cast<double>((2 * k - 1) * (2 * k))));
  return sum;
}

// sin x (cosine false) or cos x (true) of a finite x, from the quadrant.
double SineOrCosine(double x, bool cosine) {
  DoubleDouble r;
  const int32_t quadrant = (Reduce(x, r) + (cosine ? 1 : 0)) & 3;
  const DoubleDouble value = (quadrant & 1) != 0 ? CosineKernel(r) : SineKernel(r);
  return quadrant >= 2 ? -value.hi : value.hi;
}

// atan t for 0 <= t <= 1: atan c + atan((t - c) / (1 + t c)) with c the
// nearest eighth, and the series u (1 - u^2/3 + u^4/5 - ...) for |u| < 1/16.
DoubleDouble ArctangentKernel(DoubleDouble t) {
  const int32_t j = static_cast<int32_t>(t.hi * 8.0 + 0.5);
  const double centre = j / 8.0;
  const DoubleDouble u = Div(Sub(t, DoubleDouble{centre, 0.0}), Add(DoubleDouble{1.0, 0.0}, Mul(t, centre)));
  const DoubleDouble square = Mul(u, u);
  DoubleDouble sum = {0.0, 0.0};
  for (int32_t k = 14; k >= 0; --k)
    sum = Sub(Div(DoubleDouble{1.0, 0.0}, static_cast<double>(2 * k + 1)), Mul(sum, square));
  const DoubleDouble atanCentre = {std::bit_cast<double>(ArctangentOfEighths[j][0]),
                                   std::bit_cast<double>(ArctangentOfEighths[j][1])};
  return Add(atanCentre, Mul(u, sum));
}

}  // namespace

double FpuSine(double x) {
  if (std::isinf(x) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < Tiny) return x;
  return SineOrCosine(x, false);
}

double FpuCosine(double x) {
  if (std::isinf(x) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < Tiny) return 1.0;
  return SineOrCosine(x, true);
}

FpuSineCosine FpuSineAndCosine(double x) { return {FpuSine(x), FpuCosine(x)}; }

double FpuTangent(double x) {
  if (std::isinf(x) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < Tiny) return x;
  DoubleDouble r;
  const int32_t quadrant = Reduce(x, r);
  const DoubleDouble sine = SineKernel(r);
  const DoubleDouble cosine = CosineKernel(r);
  // tan(r + pi/2) = -cos r / sin r.
  return (quadrant & 1) != 0 ? -Div(cosine, sine).hi : Div(sine, cosine).hi;
}

// The quadrant comes from the signs, the angle from the smaller of |y| / |x|
// and |x| / |y|; the special values are those of the C library.
double FpuArctangent2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  const bool yNegative = std::signbit(y);
  const bool xNegative = std::signbit(x);
  DoubleDouble angle;
  if (y == 0.0) {
    angle = xNegative ? Pi : DoubleDouble{0.0, 0.0};
  } else if (std::isinf(x)) {
    if (std::isinf(y))
      angle = xNegative ? ThreeQuarterPi : QuarterPi;
    else
      angle = xNegative ? Pi : DoubleDouble{0.0, 0.0};
  } else if (std::isinf(y) || x == 0.0) {
    angle = HalfPi;
  } else {
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool steep = ay > ax;
    double numerator = steep ? ax : ay;
    double denominator = steep ? ay : ax;
    int32_t numeratorExponent;
    int32_t denominatorExponent;
    std::frexp(numerator, &numeratorExponent);
    std::frexp(denominator, &denominatorExponent);
    if (numeratorExponent - denominatorExponent < -60) {
      // atan t rounds to t; the one division keeps an underflowing t right.
      angle = {numerator / denominator, 0.0};
    } else {
      // Scaled near 1, so that the exact products of the division stay in
      // range.
      numerator = std::ldexp(numerator, -denominatorExponent);
      denominator = std::ldexp(denominator, -denominatorExponent);
      angle = ArctangentKernel(Div(DoubleDouble{numerator, 0.0}, denominator));
    }
    if (steep) angle = Sub(HalfPi, angle);
    if (xNegative) angle = Sub(Pi, angle);
  }
  return yNegative ? -angle.hi : angle.hi;
}
