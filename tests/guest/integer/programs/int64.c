/* 64-bit arithmetic: multiply, signed and unsigned divide and remainder
   (the runtime's helper calls on the guest), shifts by variable counts, and
   32 x 32 -> 64 products, over edge values and generated ones. */
#include "program.h"

// clang-format off
static const uint64_t Edges[] = {
    0,
    1,
    2,
    3,
    7,
    10,
    1000000007,
    0x7FFFFFFFull,
    0x80000000ull,
    0xFFFFFFFFull,
    0x100000000ull,
    0x1FFFFFFFFull,
    0x123456789ABCDEF0ull,
    0x7FFFFFFFFFFFFFFFull,
    0x8000000000000000ull,
    0x8000000000000001ull,
    0xFEDCBA9876543210ull,
    0xFFFFFFFF00000000ull,
    0xFFFFFFFFFFFFFFFEull,
    0xFFFFFFFFFFFFFFFFull,
};
// clang-format on

#define EDGE_COUNT (sizeof Edges / sizeof Edges[0])

static uint64_t Values[EDGE_COUNT + 24];

static uint32_t Pair(uint32_t sum, uint64_t a, uint64_t b) {
  int64_t sa = (int64_t)a;
  int64_t sb = (int64_t)b;
  sum = Mix64(sum, a * b);
  sum = Mix64(sum, a + b);
  sum = Mix64(sum, a - b);
  if (b != 0) {
    sum = Mix64(sum, a / b);
    sum = Mix64(sum, a % b);
    /* INT64_MIN / -1 overflows: left out. */
    if (!(sa == INT64_MIN && sb == -1)) {
      sum = Mix64(sum, (uint64_t)(sa / sb));
      sum = Mix64(sum, (uint64_t)(sa % sb));
    }
  }
  uint32_t count = (uint32_t)b & 63;
  sum = Mix64(sum, a << count);
  sum = Mix64(sum, a >> count);
  sum = Mix64(sum, (uint64_t)(sa >> count));
  sum = Mix(sum, (uint32_t)(a < b) | (uint32_t)(sa < sb) << 1 | (uint32_t)(a == b) << 2);
  return sum;
}

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  uint32_t count = 0;
  for (uint32_t i = 0; i < EDGE_COUNT; ++i) Values[count++] = Edges[i];
  /* A 64-bit generator: its multiply is itself under test. */
  uint64_t state = 0x0123456789ABCDEFull;
  for (uint32_t i = 0; i < 24; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    /* Vary the magnitude, so that divisors of every width occur. */
    Values[count++] = state >> (i * 5 % 64);
  }
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t j = 0; j < count; ++j) sum = Pair(sum, Values[i], Values[j]);

  /* Every shift count on one pattern, and widening multiplies. */
  for (uint32_t n = 0; n < 64; ++n) {
    sum = Mix64(sum, 0x8421001200480081ull << n);
    sum = Mix64(sum, 0x8421001200480081ull >> n);
    sum = Mix64(sum, (uint64_t)((int64_t)0x8421001200480081ull >> n));
  }
  uint32_t random = 99;
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t x = NextRandom(&random);
    uint32_t y = NextRandom(&random);
    sum = Mix64(sum, (uint64_t)x * y);
    sum = Mix64(sum, (uint64_t)((int64_t)(int32_t)x * (int32_t)y));
    sum = Mix64(sum, ((uint64_t)x << 32 | y) / (y | 1));
    sum = Mix64(sum, ((uint64_t)x << 32 | y) % 1000000007u);
  }
  return sum;
}
