// The sweep's random numbers: one stream per case, derived from the seed and
// the case number alone, so that any single case can be generated again.
#pragma once

#include <cstdint>

struct SweepRandom {
  uint64_t state;

  // splitmix64: small, fast, and the same numbers on every host.
  uint64_t Next64() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Next32() { return static_cast<uint32_t>(Next64() >> 32); }
  // 0..n-1; n > 0.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(Next32()) * n) >> 32); }
  // True in `percent` of the calls.
  bool Percent(uint32_t percent) { return Below(100) < percent; }

  // A register or memory value: the edges of the 8-, 16- and 32-bit ranges,
  // values whose every byte is an edge, small and small negative numbers, or
  // anything at all.
  uint32_t Value() {
    // clang-format off
    static constexpr uint32_t Edges[] = {
        0x00000000, 0x00000001, 0x00000002, 0x0000007F, 0x00000080, 0x000000FF, 0x00000100, 0x00007FFF,
        0x00008000, 0x0000FFFF, 0x00010000, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF,
    };
    // clang-format on
    static constexpr uint8_t EdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    uint32_t pick = Below(100);
    if (pick < 20) return Edges[Below(16)];
    if (pick < 45) {
      uint32_t value = 0;
      for (int i = 0; i < 4; ++i) {
        uint32_t choice = Below(6);
        uint32_t byte = choice < 5 ? EdgeBytes[choice] : Below(256);
        value |= byte << (8 * i);
      }
      return value;
    }
    if (pick < 55) return Below(65);
    if (pick < 65) return static_cast<uint32_t>(-static_cast<int32_t>(1 + Below(64)));
    return Next32();
  }
};

// The stream of case `index` under `seed`.
inline SweepRandom CaseRandom(uint64_t seed, uint32_t index) {
  SweepRandom mix{seed ^ (0xD1B54A32D192ED03ull * (static_cast<uint64_t>(index) + 1))};
  return SweepRandom{mix.Next64()};
}
