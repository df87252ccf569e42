/* The integer benchmark at a twentieth of its length: bench/run counts the
   host instructions Tarn spends per guest instruction on it under callgrind,
   where the whole length would take minutes. */
#define BENCH_SHORTEN 20
#include "integer.c"
