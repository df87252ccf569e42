// Double-double arithmetic: a value as the unevaluated sum hi + lo of two
// doubles, about 106 bits, built from IEEE additions and multiplications
// alone (no fused multiply-add), which every host rounds alike. The x87's
// transcendental functions are computed in it and rounded once at the end,
// so they do not depend on the host's math library.
#pragma once

struct DoubleDouble {
  double hi;
  double lo;  // |lo| <= half an ulp of hi once normalized
};

// a + b exactly, for any a and b.
inline DoubleDouble TwoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly, for |a| >= |b| (or a zero).
inline DoubleDouble QuickTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a * b exactly (barring overflow and underflow), by Veltkamp's splitting of
// each factor into two halves of 26 bits.
inline DoubleDouble TwoProduct(double a, double b) {
  constexpr double Splitter = 134217729.0;  // 2^27 + 1
  const double ta = Splitter * a;
  const double aHigh = ta - (ta - a);
  const double aLow = a - aHigh;
  const double tb = Splitter * b;
  const double bHigh = tb - (tb - b);
  const double bLow = b - bHigh;
  const double product = a * b;
  return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

inline DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  DoubleDouble high = TwoSum(a.hi, b.hi);
  const DoubleDouble low = TwoSum(a.lo, b.lo);
  high.lo += low.hi;
  high = QuickTwoSum(high.hi, high.lo);
  high.lo += low.lo;
  return QuickTwoSum(high.hi, high.lo);
}

inline DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }
inline DoubleDouble Sub(DoubleDouble a, DoubleDouble b) { return Add(a, Negate(b)); }

inline DoubleDouble Mul(DoubleDouble a, DoubleDouble b) {
  DoubleDouble product = TwoProduct(a.hi, b.hi);
  product.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(product.hi, product.lo);
}

inline DoubleDouble Mul(DoubleDouble a, double b) {
  DoubleDouble product = TwoProduct(a.hi, b);
  product.lo += a.lo * b;
  return QuickTwoSum(product.hi, product.lo);
}

// Long division: three quotient digits, each from the remainder so far.
inline DoubleDouble Div(DoubleDouble a, DoubleDouble b) {
  const double q1 = a.hi / b.hi;
  DoubleDouble rest = Sub(a, Mul(b, q1));
  const double q2 = rest.hi / b.hi;
  rest = Sub(rest, Mul(b, q2));
  const double q3 = rest.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), DoubleDouble{q3, 0.0});
}

// By a double: two quotient digits, the second from the exact remainder.
inline DoubleDouble Div(DoubleDouble a, double b) {
  const double q1 = a.hi / b;
  const DoubleDouble product = TwoProduct(q1, b);
  const double rest = ((a.hi - product.hi) - product.lo) + a.lo;
  return QuickTwoSum(q1, rest / b);
}
