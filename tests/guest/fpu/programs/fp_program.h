/* Shared by the floating-point test programs. Each is built as an x86 guest
   (clang for the i386 msvc target, x87 code) and natively for i386 Linux
   under the double-precision control word; both builds fold the bits of
   their results into the same 32-bit checksum.

   What keeps the two builds bit-identical: every value stays in the normal
   double range (the hardware's registers have a wider exponent, the
   emulation's do not); inputs are non-static globals, so that no compiler
   folds the arithmetic at build time; float arithmetic goes through volatile
   globals, so that each single-precision result is rounded by a store in
   both builds at every optimisation level. */
#ifndef FP_PROGRAM_H
#define FP_PROGRAM_H

/* RunProgram folds the program's results into one word. */
#include "checksum_program.h"

static inline unsigned Mix(unsigned sum, unsigned word) {
  sum ^= word;
  sum *= 0x01000193u;
  return sum ^ (sum >> 15);
}

static inline unsigned FoldDouble(unsigned sum, double value) {
  union {
    double d;
    unsigned w[2];
  } bits;
  bits.d = value;
  return Mix(Mix(sum, bits.w[0]), bits.w[1]);
}

static inline unsigned FoldFloat(unsigned sum, float value) {
  union {
    float f;
    unsigned w;
  } bits;
  bits.f = value;
  return Mix(sum, bits.w);
}

/* Sine and cosine are the C library's in the emulation and the processor's
   microcode on the hardware, which may differ in the last bit: their
   results are folded after rounding to single precision. */
static inline unsigned FoldTranscendental(unsigned sum, double value) {
  volatile float rounded = (float)value;
  return FoldFloat(sum, rounded);
}

/* The x87 instructions themselves: with -ffreestanding clang lowers
   __builtin_sqrt, __builtin_sin and __builtin_cos to library calls. */
static inline double X87Sqrt(double x) {
  __asm__("fsqrt" : "+t"(x));
  return x;
}
static inline double X87Sin(double x) {
  __asm__("fsin" : "+t"(x));
  return x;
}
static inline double X87Cos(double x) {
  __asm__("fcos" : "+t"(x));
  return x;
}
/* FISTP under the current rounding control (to nearest, ties to even),
   unlike a C cast, which truncates. */
static inline int X87RoundToInt(double x) {
  int result;
  __asm__("fistpl %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

#endif
