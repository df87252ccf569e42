// 2^x and the natural logarithm in double-double.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "fpu/fpu_double_double.h"
#include "fpu/fpu_math.h"

namespace {

constexpr DoubleDouble Ln2 = {std::bit_cast<double>(0x3FE62E42FEFA39EFull),
                              std::bit_cast<double>(0x3C7ABC9E3B39803Full)};
constexpr double Sqrt2 = 1.4142135623730951;

// e^t for |t| <= ln 2 / 2, from the Taylor series nested as
// 1 + t (1 + t/2 (1 + t/3 (...))); the terms left out are below 2^-110.
DoubleDouble ExponentialKernel(DoubleDouble t) {
  DoubleDouble sum = {1.0, 0.0};
  for (int32_t k = 24; k >= 1; --k) sum = Add(DoubleDouble{1.0, 0.0}, Div(Mul(sum, t), static_cast<double>(k)));
  return sum;
}

// ln m for sqrt(1/2) <= m < sqrt(2): 2 atanh u with u = (m - 1) / (m + 1),
// |u| < 0.172, from u (1 + u^2/3 + u^4/5 + ...). m is a double-double, so
// that ln(1 + x) keeps the low bits of a small x.
DoubleDouble LogarithmKernel(DoubleDouble m) {
  const DoubleDouble u = Div(Sub(m, DoubleDouble{1.0, 0.0}), Add(m, DoubleDouble{1.0, 0.0}));
  const DoubleDouble square = Mul(u, u);
  DoubleDouble sum = {0.0, 0.0};
  for (int32_t k = 21; k >= 0; --k)
    sum = Add(Div(DoubleDouble{1.0, 0.0}, static_cast<double>(2 * k + 1)), Mul(sum, square));
  return Mul(Mul(u, sum), 2.0);
}

// ln of a positive finite double-double x = 2^k m, sqrt(1/2) <= m < sqrt(2).
DoubleDouble Logarithm(DoubleDouble x) {
  int32_t exponent;
  double m = std::frexp(x.hi, &exponent);  // exact, subnormals included; 1/2 <= m < 1
  m *= 2.0;
  --exponent;
  if (m >= Sqrt2) ++exponent;
  const DoubleDouble scaled = {std::ldexp(x.hi, -exponent), std::ldexp(x.lo, -exponent)};
  return Add(Mul(Ln2, static_cast<double>(exponent)), LogarithmKernel(scaled));
}

}  // namespace

// 2^x = 2^k 2^f with k the nearest integer and |f| <= 1/2, 2^f = e^(f ln 2).
// Results below the normal range are rounded twice (the double, then the
// subnormal); F2XM1, the one user, subtracts 1 from them and gets -1 anyway.
double FpuTwoToThe(double x) {
  if (std::isnan(x)) return x;
  if (x >= 1024.0) return std::numeric_limits<double>::infinity();
  if (x < -1100.0) return 0.0;
  const double k = std::floor(x + 0.5);  // exact: x is a multiple of 2^-42 here
  const double f = x - k;
  const DoubleDouble power = ExponentialKernel(Mul(Ln2, f));
  return std::ldexp(power.hi, static_cast<int>(k));
}

double FpuLogarithm(double x) {
  if (std::isnan(x) || x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  return Logarithm(DoubleDouble{x, 0.0}).hi;
}

// 1 + x is exact as a double-double, so the logarithm sees every bit of x.
double FpuBinaryLogarithmOnePlus(double x, double y) {
  if (std::isnan(x) || std::isnan(y) || x < -1.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return y * x;  // zero, signed as the product, or NaN for an infinite y
  const double infinity = std::numeric_limits<double>::infinity();
  double log2;
  if (x == -1.0) {
    log2 = -infinity;
  } else if (std::isinf(x)) {
    log2 = infinity;
  } else {
    const DoubleDouble product = Mul(Div(Logarithm(TwoSum(1.0, x)), Ln2), y);
    return product.hi;
  }
  return y * log2;
}
