/* The floating-point benchmark at a twentieth of its length, for the same
   count under callgrind as bench/integer_short.c. */
#define BENCH_SHORTEN 20
#include "fpu.c"
