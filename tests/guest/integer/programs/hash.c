/* Hashes over a generated buffer: CRC-32 with a table computed at run
   time, FNV-1a, Adler-32 and a 64-bit FNV-1a, whole and in pieces. */
#include "program.h"

static uint32_t CrcTable[256];
static uint8_t Buffer[4099];

static void MakeCrcTable(void) {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    CrcTable[n] = c;
  }
}

static uint32_t Crc32(uint32_t crc, const uint8_t *data, uint32_t count) {
  crc = ~crc;
  for (uint32_t i = 0; i < count; ++i) crc = CrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

static uint32_t Fnv1a(const uint8_t *data, uint32_t count) {
  uint32_t h = 2166136261u;
  for (uint32_t i = 0; i < count; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

static uint64_t Fnv1a64(const uint8_t *data, uint32_t count) {
  uint64_t h = 14695981039346656037ull;
  for (uint32_t i = 0; i < count; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

static uint32_t Adler32(const uint8_t *data, uint32_t count) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint32_t i = 0; i < count; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  MakeCrcTable();
  sum = Mix(sum, CrcTable[1] ^ CrcTable[255]);
  /* The check value of the CRC-32 every implementation agrees on. */
  static const uint8_t Digits[] = "123456789";
  sum = Mix(sum, Crc32(0, Digits, 9));

  uint32_t random = 0xC0FFEE;
  for (uint32_t i = 0; i < sizeof Buffer; ++i) Buffer[i] = (uint8_t)(NextRandom(&random) >> 24);
  sum = Mix(sum, Crc32(0, Buffer, sizeof Buffer));
  sum = Mix(sum, Fnv1a(Buffer, sizeof Buffer));
  sum = Mix64(sum, Fnv1a64(Buffer, 1024));
  sum = Mix(sum, Adler32(Buffer, sizeof Buffer));

  /* A CRC over pieces equals the CRC of the whole. */
  uint32_t crc = 0;
  for (uint32_t at = 0; at < sizeof Buffer; at += 97) {
    uint32_t piece = sizeof Buffer - at < 97 ? sizeof Buffer - at : 97;
    crc = Crc32(crc, Buffer + at, piece);
  }
  sum = Mix(sum, crc);
  for (uint32_t length = 0; length < 64; ++length) sum = Mix(sum, Fnv1a(Buffer + length * 3, length));
  return sum;
}
