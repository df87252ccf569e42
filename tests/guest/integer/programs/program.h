/* One test program: the same source runs as an x86 guest under Tarn and as
   a native i386 Linux program, and the two must compute the same checksum.
   So the programs use fixed-width types and nothing whose result is left to
   the compiler (no signed overflow, no shift by the width or more, no
   unspecified compare magnitudes). */
#ifndef TARN_GUEST_PROGRAM_H
#define TARN_GUEST_PROGRAM_H

#include <stdint.h>

#include "checksum_program.h"

#define CHECKSUM_START 2166136261u

/* Folds one word into a running checksum (FNV-1a on whole words). */
static inline uint32_t Mix(uint32_t sum, uint32_t value) { return (sum ^ value) * 16777619u; }
static inline uint32_t Mix64(uint32_t sum, uint64_t value) {
  return Mix(Mix(sum, (uint32_t)value), (uint32_t)(value >> 32));
}
/* -1, 0 or 1: C libraries differ in the magnitude of compare results. */
static inline uint32_t Sign(int value) { return (uint32_t)((value > 0) - (value < 0)); }

/* A small linear congruential generator for test data. */
static inline uint32_t NextRandom(uint32_t *state) {
  *state = *state * 1664525u + 1013904223u;
  return *state;
}

#endif
