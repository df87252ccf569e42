/* Bit manipulation: population counts three ways, rotations of 8, 16 and
   32 bits by variable counts, byte swaps, bit reversal, scans for the
   lowest and highest set bit, parity, sign extension and bit-fields. */
#include "program.h"

static uint32_t PopcountLoop(uint32_t x) {
  uint32_t count = 0;
  for (; x != 0; x >>= 1) count += x & 1;
  return count;
}

static uint32_t PopcountClear(uint32_t x) {
  uint32_t count = 0;
  for (; x != 0; x &= x - 1) ++count;
  return count;
}

static uint32_t Rotl32(uint32_t x, uint32_t n) { return (x << (n & 31)) | (x >> ((32 - n) & 31)); }
static uint32_t Rotr32(uint32_t x, uint32_t n) { return (x >> (n & 31)) | (x << ((32 - n) & 31)); }
static uint16_t Rotl16(uint16_t x, uint32_t n) {
  n &= 15;
  return (uint16_t)((x << n) | (x >> ((16 - n) & 15)));
}
static uint8_t Rotr8(uint8_t x, uint32_t n) {
  n &= 7;
  return (uint8_t)((x >> n) | (x << ((8 - n) & 7)));
}

static uint32_t Swap32(uint32_t x) { return (x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24); }

static uint32_t Reverse32(uint32_t x) {
  uint32_t r = 0;
  for (int i = 0; i < 32; ++i) {
    r = (r << 1) | (x & 1);
    x >>= 1;
  }
  return r;
}

static uint32_t LowestSetLoop(uint32_t x) {
  uint32_t n = 0;
  while ((x & 1) == 0) {
    x >>= 1;
    ++n;
  }
  return n;
}

struct Packed {
  unsigned kind : 3;
  unsigned count : 7;
  signed delta : 6;
  unsigned flag : 1;
  unsigned rest : 15;
};

static struct Packed Fields;

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  uint32_t random = 2024;
  for (uint32_t i = 0; i < 300; ++i) {
    uint32_t x = NextRandom(&random);
    if (i % 7 == 0) x >>= i % 32;
    uint32_t n = NextRandom(&random) >> 27;
    sum = Mix(sum, PopcountLoop(x) | PopcountClear(x) << 8 | (uint32_t)__builtin_popcount(x) << 16);
    sum = Mix(sum, Rotl32(x, n) ^ Rotr32(x, n + 3));
    sum = Mix(sum, Rotl16((uint16_t)x, n) | (uint32_t)Rotr8((uint8_t)(x >> 8), n) << 16);
    sum = Mix(sum, Swap32(x) ^ __builtin_bswap32(x >> 1));
    sum = Mix(sum, __builtin_bswap16((uint16_t)x));
    sum = Mix64(sum, __builtin_bswap64((uint64_t)x << 24 | n));
    sum = Mix(sum, Reverse32(x));
    if (x != 0) {
      sum = Mix(sum, LowestSetLoop(x) | (uint32_t)__builtin_ctz(x) << 8 | (uint32_t)__builtin_clz(x) << 16);
    }
    sum = Mix(sum, (uint32_t)__builtin_parity(x) | (uint32_t)__builtin_parity(x & 0xFF) << 1);
    sum = Mix(sum, (uint32_t)(int32_t)(int8_t)x ^ (uint32_t)(int32_t)(int16_t)(x >> 8));
    sum = Mix(sum, (x & (0 - x)) ^ (x | (x - 1)) ^ (x ^ (x >> 1)));
    Fields.kind = x & 7;
    Fields.count += n;
    Fields.delta = (int)(x >> 8 & 63) - 32;
    Fields.flag = !Fields.flag;
    Fields.rest = (x >> 17) ^ Fields.rest;
    /* Bit-fields promote to int: widen before scaling. */
    sum = Mix(sum, (uint32_t)Fields.kind + (uint32_t)Fields.count * 8 + (uint32_t)(Fields.delta + 40) * 1024 +
                       (uint32_t)Fields.flag * 65536 + (uint32_t)Fields.rest * 131072);
  }
  return sum;
}
