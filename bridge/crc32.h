// CRC-32 of the reflected polynomial 0xEDB88320, table-driven, one byte at a
// time. The table is computed from the polynomial; the caller chooses the
// initial value and whether to invert the result.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint32_t Crc32Polynomial = 0xEDB88320;

// Entry n: the remainder of the byte value n, its low bit shifted out first.
constexpr std::array<uint32_t, 256> MakeCrc32Table(uint32_t polynomial) {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < table.size(); ++n) {
    uint32_t remainder = n;
    for (int bit = 0; bit < 8; ++bit) remainder = (remainder & 1) != 0 ? (remainder >> 1) ^ polynomial : remainder >> 1;
    table[n] = remainder;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> Crc32Table = MakeCrc32Table(Crc32Polynomial);

constexpr uint32_t Crc32Step(uint32_t crc, uint8_t byte) { return Crc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8); }
