/* Text to numbers: strtol and its kin, strtod, the ato* forms. Leading
   blanks are skipped and a sign is taken as in msvcrt; out-of-range values
   clamp and set ERANGE. */
#include "crt_internal.h"

typedef long long Int64;
typedef unsigned long long Uint64;

static int IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

static int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

/* The magnitude of a number in `base` (0: from its prefix), clamped to
   `limit`; *negative says whether a minus came first. end gets the first
   byte not used, or text when there was no number. */
static Uint64 ParseMagnitude(const char *text, char **end, int base, Uint64 limit, int *negative, int *overflow) {
  const char *p = text;
  while (IsBlank(*p)) ++p;
  *negative = 0;
  *overflow = 0;
  if (*p == '-' || *p == '+') *negative = *p++ == '-';
  if (base < 0 || base == 1 || base > 36) {
    if (end) *end = (char *)text;
    errno = EINVAL;
    return 0;
  }
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  const char *digits = p;
  Uint64 value = 0;
  for (; DigitValue(*p) < base; ++p) {
    unsigned digit = (unsigned)DigitValue(*p);
    if (value > (limit - digit) / (unsigned)base) {
      *overflow = 1;
      value = limit;
    } else if (!*overflow) {
      value = value * (unsigned)base + digit;
    }
  }
  if (end) *end = (char *)(p == digits ? text : p);
  return value;
}

long strtol(const char *text, char **end, int base) {
  int negative, overflow;
  Uint64 magnitude = ParseMagnitude(text, end, base, 0xFFFFFFFFull, &negative, &overflow);
  Uint64 limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (overflow || magnitude > limit) {
    errno = ERANGE;
    return negative ? (long)0x80000000 : 0x7FFFFFFF;
  }
  return negative ? -(long)magnitude : (long)magnitude;
}

/* A minus negates the value, as the standard says. */
unsigned long strtoul(const char *text, char **end, int base) {
  int negative, overflow;
  Uint64 magnitude = ParseMagnitude(text, end, base, 0xFFFFFFFFull, &negative, &overflow);
  if (overflow || magnitude > 0xFFFFFFFFull) {
    errno = ERANGE;
    return 0xFFFFFFFFul;
  }
  unsigned long value = (unsigned long)magnitude;
  return negative ? 0ul - value : value;
}

Int64 _strtoi64(const char *text, char **end, int base) {
  int negative, overflow;
  Uint64 magnitude = ParseMagnitude(text, end, base, ~0ull, &negative, &overflow);
  Uint64 limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
  if (overflow || magnitude > limit) {
    errno = ERANGE;
    return negative ? (Int64)0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFll;
  }
  return negative ? (Int64)(0 - magnitude) : (Int64)magnitude;
}

Uint64 _strtoui64(const char *text, char **end, int base) {
  int negative, overflow;
  Uint64 magnitude = ParseMagnitude(text, end, base, ~0ull, &negative, &overflow);
  if (overflow) {
    errno = ERANGE;
    return ~0ull;
  }
  return negative ? 0 - magnitude : magnitude;
}

int atoi(const char *text) { return (int)strtol(text, NULL, 10); }
long atol(const char *text) { return strtol(text, NULL, 10); }
Int64 _atoi64(const char *text) { return _strtoi64(text, NULL, 10); }

/* 10^n for n up to 22: each is exact in a double. */
static const double ExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
/* 10^(2^k), for scaling larger exponents. */
static const double BinaryPowers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};

static double Scale(double value, int exponent) {
  if (exponent >= 0 && exponent <= 22) return value * ExactPowers[exponent];
  if (exponent < 0 && exponent >= -22) return value / ExactPowers[-exponent];
  int negative = exponent < 0;
  unsigned n = (unsigned)(negative ? -exponent : exponent);
  /* Below the smallest normal, divide in two steps so that the result
     underflows only at the end. */
  if (negative && n > 300) {
    value /= 1e300;
    n -= 300;
  }
  double factor = 1.0;
  for (int k = 0; n != 0 && k < 9; ++k, n >>= 1)
    if (n & 1) factor *= BinaryPowers[k];
  if (n != 0) return negative ? 0.0 : value * 1e308 * 10.0;
  return negative ? value / factor : value * factor;
}

/* Decimal text, with msvcrt's forms: digits, a point, an exponent with e,
   E, d or D. Up to 19 significant digits are kept; the result is exact when
   they fit 53 bits and the exponent is within 22. */
double strtod(const char *text, char **end) {
  const char *p = text;
  while (IsBlank(*p)) ++p;
  int negative = 0;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  Uint64 mantissa = 0;
  int significant = 0;
  int exponent = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    if (significant < 19) {
      mantissa = mantissa * 10 + (unsigned)(*p - '0');
      if (mantissa != 0) ++significant;
    } else {
      ++exponent;
    }
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++digits) {
      if (significant < 19) {
        mantissa = mantissa * 10 + (unsigned)(*p - '0');
        if (mantissa != 0) ++significant;
        --exponent;
      }
    }
  }
  if (digits == 0) {
    if (end) *end = (char *)text;
    return 0.0;
  }
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const char *mark = p++;
    int expNegative = 0;
    if (*p == '-' || *p == '+') expNegative = *p++ == '-';
    if (*p >= '0' && *p <= '9') {
      int value = 0;
      for (; *p >= '0' && *p <= '9'; ++p)
        if (value < 100000) value = value * 10 + (*p - '0');
      exponent += expNegative ? -value : value;
    } else {
      p = mark;
    }
  }
  if (end) *end = (char *)p;
  double value = mantissa == 0 ? 0.0 : Scale((double)mantissa, exponent);
  if (mantissa != 0 && (value == 0.0 || value > 1.7976931348623157e308)) errno = ERANGE;
  return negative ? -value : value;
}

double atof(const char *text) { return strtod(text, NULL); }
