/* Conversions between double, float and the integer types, both ways: C
   casts (truncation through the control word), rounding to nearest with
   FISTP, narrowing to single precision and back. */
#include "fp_program.h"

double Reals[16] = {0.0, -0.0, 0.4,          -0.4,          0.5,       -0.5,      1.5,    -1.5,
                    2.5, -2.5, 2147483647.0, -2147483648.0, 123456.75, -98765.25, 4.5e15, -7.25e12};
int Ints[8] = {0, 1, -1, 2147483647, -2147483647 - 1, 16777217, -16777219, 123456789};
unsigned Unsigneds[4] = {0u, 1u, 0x80000000u, 0xFFFFFFFFu};
/* Only integers a double holds exactly: the emulation rounds a 64-bit
   integer to double as it loads it, the hardware only when it stores. */
long long Longs[6] = {
    0, -1, 9007199254740991LL, -9007199254740991LL, 0x7FFFFFFFFFFFFC00LL, -0x7FFFFFFFFFFFFC00LL - 0x400};
unsigned long long Unsigned64s[3] = {0ull, 0x8000000000000000ull, 0xFFFFFFFFFFFFF800ull};
volatile float Single;
volatile double Back;

unsigned RunProgram(void) {
  unsigned sum = 0x85EBCA6Bu;
  for (int i = 0; i < 16; ++i) {
    double v = Reals[i];
    /* Out of range a conversion is undefined in C and the indefinite
       integer on the processor. */
    if (v > -2147483649.0 && v < 2147483648.0) {
      sum = Mix(sum, (unsigned)(int)v);
      sum = Mix(sum, (unsigned)X87RoundToInt(v));
    }
    long long wide = (long long)(v * 1024);
    sum = Mix(Mix(sum, (unsigned)wide), (unsigned)(wide >> 32));
    if (v > -32768 && v < 32768) sum = Mix(sum, (unsigned short)(short)v);
    if (v >= 0 && v < 4294967296.0) sum = Mix(sum, (unsigned)v);
    Single = (float)(v * 3.1);
    sum = FoldFloat(sum, Single);
    Back = Single;
    sum = FoldDouble(sum, Back);
    if (Single > -2147483648.0f && Single < 2147483648.0f) sum = Mix(sum, (unsigned)(int)Single);
  }
  for (int i = 0; i < 8; ++i) {
    sum = FoldDouble(sum, (double)Ints[i]);
    Single = (float)Ints[i]; /* 16777217 and -16777219 round */
    sum = FoldFloat(sum, Single);
    sum = FoldDouble(sum, Ints[i] * 0.5);
  }
  for (int i = 0; i < 4; ++i) {
    double v = Unsigneds[i];
    sum = FoldDouble(sum, v);
    sum = Mix(sum, (unsigned)(v * 0.75));
  }
  for (int i = 0; i < 6; ++i) {
    double v = (double)Longs[i];
    sum = FoldDouble(sum, v);
    long long back = (long long)v;
    sum = Mix(Mix(sum, (unsigned)back), (unsigned)(back >> 32));
  }
  for (int i = 0; i < 3; ++i) {
    double v = (double)Unsigned64s[i];
    sum = FoldDouble(sum, v);
    unsigned long long back = (unsigned long long)v;
    sum = Mix(Mix(sum, (unsigned)back), (unsigned)(back >> 32));
  }
  return sum;
}
