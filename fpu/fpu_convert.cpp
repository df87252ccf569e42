// Conversions from the register doubles to the guest's integer formats under
// the rounding control, and to packed BCD. The plain reads and the 32-bit
// real store are inline in fpu_ops.h.
#include <cmath>
#include <limits>

#include "fpu/fpu_ops.h"

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559,
              "the x87 unit computes on IEEE single and double precision");

namespace {

constexpr double Two63 = 9223372036854775808.0;
constexpr double Two32 = 4294967296.0;

// True when the conversion of value to int64_t is defined. NaN fails both.
bool FitsInt64(double value) { return value >= -Two63 && value < Two63; }

// Truncation to int32_t is defined strictly inside (-2^31 - 1, 2^31).
bool FitsInt32(double value) { return value > -2147483649.0 && value < 2147483648.0; }

}  // namespace

double FpuRoundToIntegral(const FpuState& fpu, double value) {
  switch (fpu.roundingControl & 3) {
    case 0: {  // nearest, ties to even
      if (!std::isfinite(value)) return value;
      const double c = std::floor(value);
      const double fraction = value - c;
      if (fraction > 0.5) return c + 1.0;
      if (fraction < 0.5) return c;
      // Exactly halfway, which only happens below 2^52, so c converts.
      if (!FitsInt64(c)) return c;
      return (static_cast<int64_t>(c) & 1) != 0 ? c + 1.0 : c;
    }
    case 1: return std::floor(value);
    case 2: return std::ceil(value);
    default: return value;  // toward zero: the integer conversion truncates
  }
}

uint32_t FpuToInt32(const FpuState& fpu, double value) {
  const double rounded = FpuRoundToIntegral(fpu, value);
  if (!FitsInt32(rounded)) return FpuIndefinite32;
  return static_cast<uint32_t>(static_cast<int32_t>(rounded));
}

// The 16-bit store converts through 32 bits and keeps the low half, so
// 40000 is written as 0x9C40; only what 32 bits cannot hold is indefinite.
uint32_t FpuToInt16(const FpuState& fpu, double value) {
  const double rounded = FpuRoundToIntegral(fpu, value);
  if (!FitsInt32(rounded)) return FpuIndefinite16;
  return static_cast<uint32_t>(static_cast<int32_t>(rounded)) & 0xFFFF;
}

uint64_t FpuToInt64(const FpuState& fpu, double value) {
  const double rounded = FpuRoundToIntegral(fpu, value);
  if (!FitsInt64(rounded)) return FpuIndefinite64;
  return static_cast<uint64_t>(static_cast<int64_t>(rounded));
}

// Packed BCD: eighteen digits in bytes 0-8, low digit in the low nibble, and
// byte 9 holding the sign in bit 7 and the nineteenth digit. The fraction
// of ST0 is dropped. The digits come from the integer itself, split exactly
// into 32-bit halves, because a decimal division in doubles loses digits
// once the value passes 2^52.
void FpuStoreBcd(FpuState& fpu, uint32_t address) {
  const double value = FpuSt(fpu, 0);
  const double magnitude = std::floor(std::fabs(value));
  if (!(magnitude < 10.0 * Two63)) {  // NaN, infinity, or too large
    constexpr uint8_t Indefinite[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
    for (uint32_t k = 0; k < 10; ++k) MemWrite8(address + k, Indefinite[k]);
    return;
  }
  // magnitude < 2^67, so the high part is below 2^35; both parts are exact.
  uint64_t high = static_cast<uint64_t>(std::floor(magnitude / Two32));
  uint64_t low = static_cast<uint64_t>(magnitude - static_cast<double>(high) * Two32);
  auto nextDigit = [&high, &low]() {
    const uint64_t carry = high % 10;
    high /= 10;
    const uint64_t rest = (carry << 32) | low;
    low = rest / 10;
    return static_cast<uint32_t>(rest % 10);
  };
  for (uint32_t k = 0; k < 9; ++k) {
    const uint32_t lowDigit = nextDigit();
    const uint32_t highDigit = nextDigit();
    MemWrite8(address + k, lowDigit | (highDigit << 4));
  }
  const bool negative = value < 0.0;  // -0.0 is not negative
  MemWrite8(address + 9, nextDigit() | (negative ? 0x80u : 0u));
}
