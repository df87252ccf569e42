/* 64-bit multiply, divide and remainder for the i386 msvc target: the
   compiler calls these with both operands on the stack (dividend first),
   takes the result from EDX:EAX and leaves the operands to the callee. They
   use only 32-bit multiplies and divides, so none of them calls another
   helper. A divisor of 0 raises the divide error of the DIV instruction,
   as native code does. */
#include "crt_abi.h"

CRT_STDCALL CrtU64 _allmul(CrtU64 a, CrtU64 b) __asm__("__allmul");
CRT_STDCALL CrtU64 _aulldiv(CrtU64 dividend, CrtU64 divisor) __asm__("__aulldiv");
CRT_STDCALL CrtU64 _aullrem(CrtU64 dividend, CrtU64 divisor) __asm__("__aullrem");
CRT_STDCALL CrtI64 _alldiv(CrtI64 dividend, CrtI64 divisor) __asm__("__alldiv");
CRT_STDCALL CrtI64 _allrem(CrtI64 dividend, CrtI64 divisor) __asm__("__allrem");

static CrtU32 Low(CrtU64 value) { return (CrtU32)value; }
static CrtU32 High(CrtU64 value) { return (CrtU32)(value >> 32); }
static CrtU64 Join(CrtU32 high, CrtU32 low) { return ((CrtU64)high << 32) | low; }

/* One DIV of high:low by divisor; high must be below the divisor so that
   the quotient fits in 32 bits. */
static CrtU32 DivideStep(CrtU32 high, CrtU32 low, CrtU32 divisor, CrtU32 *remainder) {
  CrtU32 quotient;
  __asm__("divl %4" : "=a"(quotient), "=d"(*remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
  return quotient;
}

static CrtU64 DivideUnsigned(CrtU64 dividend, CrtU64 divisor, CrtU64 *remainder) {
  CrtU32 rest;
  if (High(divisor) == 0) {
    /* Schoolbook division in two 32-bit digits. */
    CrtU32 quotientHigh = DivideStep(0, High(dividend), Low(divisor), &rest);
    CrtU32 quotientLow = DivideStep(rest, Low(dividend), Low(divisor), &rest);
    *remainder = rest;
    return Join(quotientHigh, quotientLow);
  }
  /* The quotient fits in 32 bits. Estimate it from the divisor's top 32
     bits, normalised so that their top bit is set, with the dividend halved
     so that the DIV cannot overflow; the estimate is at most one too large
     after the decrement below, and one correction step fixes it. */
  int shift = __builtin_clz(High(divisor));
  CrtU32 top = High(divisor << shift);
  CrtU64 half = dividend >> 1;
  CrtU64 estimate = DivideStep(High(half), Low(half), top, &rest);
  CrtU64 quotient = (estimate << shift) >> 31;
  if (quotient != 0) --quotient;
  CrtU64 left = dividend - _allmul(quotient, divisor);
  if (left >= divisor) {
    ++quotient;
    left -= divisor;
  }
  *remainder = left;
  return quotient;
}

static CrtU64 Magnitude(CrtI64 value) { return value < 0 ? 0 - (CrtU64)value : (CrtU64)value; }

CRT_STDCALL CrtU64 _allmul(CrtU64 a, CrtU64 b) {
  /* The high halves multiplied together only reach bits 64 and up. */
  CrtU64 low = (CrtU64)Low(a) * Low(b);
  return Join(High(low) + Low(a) * High(b) + High(a) * Low(b), Low(low));
}

CRT_STDCALL CrtU64 _aulldiv(CrtU64 dividend, CrtU64 divisor) {
  CrtU64 remainder;
  return DivideUnsigned(dividend, divisor, &remainder);
}

CRT_STDCALL CrtU64 _aullrem(CrtU64 dividend, CrtU64 divisor) {
  CrtU64 remainder;
  DivideUnsigned(dividend, divisor, &remainder);
  return remainder;
}

/* Signed results truncate toward zero: the quotient is negative when the
   signs differ, the remainder takes the dividend's sign. */
CRT_STDCALL CrtI64 _alldiv(CrtI64 dividend, CrtI64 divisor) {
  CrtU64 remainder;
  CrtU64 quotient = DivideUnsigned(Magnitude(dividend), Magnitude(divisor), &remainder);
  return (CrtI64)((dividend < 0) != (divisor < 0) ? 0 - quotient : quotient);
}

CRT_STDCALL CrtI64 _allrem(CrtI64 dividend, CrtI64 divisor) {
  CrtU64 remainder;
  DivideUnsigned(Magnitude(dividend), Magnitude(divisor), &remainder);
  return (CrtI64)(dividend < 0 ? 0 - remainder : remainder);
}
