/* The math functions on the x87, as msvcrt computes them, with its errno
   reports: EDOM (and a NaN) outside a function's domain, ERANGE when the
   result overflows or is a pole. */
#include "crt_internal.h"

typedef union {
  double value;
  unsigned long long bits;
} DoubleBits;

static double MakeNan(void) {
  DoubleBits d = {.bits = 0xFFF8000000000000ull}; /* the x87's default NaN */
  return d.value;
}

static double Infinity(void) {
  DoubleBits d = {.bits = 0x7FF0000000000000ull};
  return d.value;
}

static int IsNan(double x) { return x != x; }
static int IsInfinite(double x) { return x == Infinity() || x == -Infinity(); }

static double DomainError(void) {
  errno = EDOM;
  return MakeNan();
}

static double RangeError(double value) {
  errno = ERANGE;
  return value;
}

double fabs(double x) {
  __asm__("fabs" : "+t"(x));
  return x;
}

double sqrt(double x) {
  if (x < 0) return DomainError();
  __asm__("fsqrt" : "+t"(x));
  return x;
}

double sin(double x) {
  __asm__("fsin" : "+t"(x));
  return x;
}

double cos(double x) {
  __asm__("fcos" : "+t"(x));
  return x;
}

double tan(double x) {
  __asm__("fptan\n\tfstp %%st(0)" : "+t"(x));
  return x;
}

double atan2(double y, double x) {
  double result;
  __asm__("fpatan" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

double atan(double x) { return atan2(x, 1.0); }

double asin(double x) {
  if (x < -1.0 || x > 1.0) return DomainError();
  return atan2(x, sqrt((1.0 - x) * (1.0 + x)));
}

double acos(double x) {
  if (x < -1.0 || x > 1.0) return DomainError();
  return atan2(sqrt((1.0 - x) * (1.0 + x)), x);
}

/* y * log2(x) on FYL2X. */
static double YLog2X(double y, double x) {
  double result;
  __asm__("fyl2x" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

static double Logarithm(double x, double log2Base) {
  if (IsNan(x)) return x;
  if (x < 0) return DomainError();
  if (x == 0) return RangeError(-Infinity());
  return YLog2X(log2Base, x);
}

double log(double x) { return Logarithm(x, 0.69314718055994530942); }
double log10(double x) { return Logarithm(x, 0.30102999566398119521); }

double ldexp(double x, int n) {
  double result;
  double scale = n;
  __asm__("fscale" : "=t"(result) : "0"(x), "u"(scale));
  if (IsInfinite(result) && !IsInfinite(x)) errno = ERANGE;
  return result;
}

/* 2^t as 2^n * 2^f with n the nearest integer and |f| <= 1/2, where F2XM1
   is defined. */
static double TwoToThe(double t) {
  if (IsNan(t)) return t;
  if (t > 1100) return RangeError(Infinity());
  if (t < -1100) return 0.0;
  double n;
  __asm__("frndint" : "=t"(n) : "0"(t));
  double f = t - n;
  __asm__("f2xm1" : "+t"(f));
  return ldexp(f + 1.0, (int)n);
}

double exp(double x) { return TwoToThe(x * 1.44269504088896340736); }

static double Trunc(double x) {
  if (!(fabs(x) < 4503599627370496.0)) return x; /* 2^52: already whole, or not a number */
  return (double)(long long)x;
}

double floor(double x) {
  double t = Trunc(x);
  return t > x ? t - 1.0 : t;
}

double ceil(double x) {
  double t = Trunc(x);
  return t < x ? t + 1.0 : t;
}

double modf(double x, double *whole) {
  *whole = Trunc(x);
  return IsInfinite(x) ? 0.0 * x : x - *whole;
}

double fmod(double x, double y) {
  if (IsNan(x) || IsNan(y)) return x + y;
  if (IsInfinite(x) || y == 0) return DomainError();
  double result;
  __asm__("1:\n\tfprem\n\tfnstsw %%ax\n\ttestb $4, %%ah\n\tjnz 1b" : "=t"(result) : "0"(x), "u"(y) : "eax", "cc");
  return result;
}

double pow(double x, double y) {
  if (y == 0) return 1.0;
  if (IsNan(x) || IsNan(y)) return x + y;
  if (x == 0) return y > 0 ? 0.0 : RangeError(Infinity());
  double sign = 1.0;
  if (x < 0) {
    if (Trunc(y) != y) return DomainError();
    /* An odd whole power keeps the sign. */
    if (fabs(y) < 9007199254740992.0 && fmod(y, 2.0) != 0) sign = -1.0;
    x = -x;
  }
  return sign * TwoToThe(YLog2X(y, x));
}

double frexp(double x, int *exponent) {
  DoubleBits d = {.value = x};
  int e = (int)((d.bits >> 52) & 0x7FF);
  *exponent = 0;
  if (x == 0 || IsNan(x) || IsInfinite(x)) return x;
  if (e == 0) {                        /* subnormal: make it normal first */
    d.value = x * 18014398509481984.0; /* 2^54 */
    e = (int)((d.bits >> 52) & 0x7FF) - 54;
  }
  *exponent = e - 1022;
  d.bits = (d.bits & ~(0x7FFull << 52)) | (1022ull << 52);
  return d.value;
}

/* Scaled so that the squares neither overflow nor underflow. */
double _hypot(double x, double y) {
  x = fabs(x);
  y = fabs(y);
  if (IsInfinite(x) || IsInfinite(y)) return Infinity();
  double big = x > y ? x : y;
  double small = x > y ? y : x;
  if (big == 0) return 0.0;
  double ratio = small / big;
  double result = big * sqrt(1.0 + ratio * ratio);
  if (IsInfinite(result)) errno = ERANGE;
  return result;
}

double hypot(double x, double y) { return _hypot(x, y); }

double _copysign(double x, double sign) {
  DoubleBits a = {.value = x}, b = {.value = sign};
  a.bits = (a.bits & ~(1ull << 63)) | (b.bits & (1ull << 63));
  return a.value;
}

double _chgsign(double x) { return -x; }
int _isnan(double x) { return IsNan(x); }
int _finite(double x) { return !IsNan(x) && !IsInfinite(x); }
