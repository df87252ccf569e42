// The 80-bit real format: a 64-bit significand with an explicit integer bit
// (bytes 0-7), then the sign and a 15-bit exponent biased by 16383.
// Every double has an exact 80-bit image, so the store is exact; the load
// rounds to the nearest double, ties to even, as a later 64-bit store on the
// processor would.
#include <bit>

#include "fpu/fpu_ops.h"

namespace {

constexpr uint64_t IntegerBit = 0x8000000000000000ull;
constexpr uint64_t FractionMask = 0x000FFFFFFFFFFFFFull;
constexpr uint64_t DoubleInfinity = 0x7FF0000000000000ull;
constexpr uint64_t DoubleQuietBit = 0x0008000000000000ull;
// The processor's default NaN, which it loads for an encoding it rejects.
constexpr uint64_t DoubleIndefinite = 0xFFF8000000000000ull;

constexpr int32_t ExtendedBias = 16383;
constexpr int32_t DoubleBias = 1023;
constexpr uint32_t ExtendedMaxExponent = 0x7FFF;

// significand >> shift, rounded to nearest with ties to even.
uint64_t ShiftRoundingToEven(uint64_t significand, int32_t shift) {
  if (shift > 64) return 0;  // below half of the smallest unit
  uint64_t kept;
  uint64_t rest;
  uint64_t half;
  if (shift == 64) {
    kept = 0;
    rest = significand;
    half = IntegerBit;
  } else {
    kept = significand >> shift;
    rest = significand & ((uint64_t{1} << shift) - 1);
    half = uint64_t{1} << (shift - 1);
  }
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return kept;
}

uint64_t ExtendedToDoubleBits(uint64_t significand, uint32_t signAndExponent) {
  const uint64_t sign = static_cast<uint64_t>(signAndExponent >> 15) << 63;
  const uint32_t biased = signAndExponent & ExtendedMaxExponent;
  if (biased == ExtendedMaxExponent) {
    if ((significand & IntegerBit) == 0) return DoubleIndefinite;  // pseudo-infinity or pseudo-NaN
    const uint64_t fraction = (significand >> 11) & FractionMask;
    if ((significand & ~IntegerBit) == 0) return sign | DoubleInfinity;
    return sign | DoubleInfinity | DoubleQuietBit | fraction;  // a NaN keeps its payload, made quiet
  }
  if (significand == 0) return sign;  // zero, whatever the exponent field says
  // Exponent field 0 is a denormal, far below the smallest double.
  if (biased == 0) return sign;
  if ((significand & IntegerBit) == 0) return DoubleIndefinite;  // unnormal
  const int32_t exponent = static_cast<int32_t>(biased) - ExtendedBias;
  if (exponent > DoubleBias) return sign | DoubleInfinity;
  if (exponent < 1 - DoubleBias) {
    // Gradual underflow: counted in units of 2^-1074 the value is
    // significand * 2^(exponent + 1011); rounding up to 2^52 gives the
    // smallest normal, whose bits are that same number.
    return sign | ShiftRoundingToEven(significand, -1011 - exponent);
  }
  uint64_t mantissa = ShiftRoundingToEven(significand, 11);  // 2^52 .. 2^53
  uint64_t field = static_cast<uint64_t>(exponent + DoubleBias);
  if (mantissa >> 53) {  // rounding carried into the next binade
    mantissa >>= 1;
    ++field;
  }
  if (field >= 0x7FF) return sign | DoubleInfinity;
  return sign | (field << 52) | (mantissa & FractionMask);
}

}  // namespace

uint64_t FpuReadExtendedBits(uint32_t address) {
  return ExtendedToDoubleBits(FpuRead64(address), MemRead16(address + 8));
}

void FpuLoadExtended(FpuState& fpu, uint32_t address) { FpuPushBits(fpu, FpuReadExtendedBits(address)); }

void FpuStoreExtended(FpuState& fpu, uint32_t address) { FpuWriteExtendedBits(address, FpuBits(FpuSt(fpu, 0))); }

void FpuWriteExtendedBits(uint32_t address, uint64_t bits) {
  const uint32_t sign = static_cast<uint32_t>(bits >> 63) << 15;
  const uint32_t field = static_cast<uint32_t>(bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & FractionMask;
  uint64_t significand;
  uint32_t exponent;
  if (field == 0x7FF) {  // infinity or NaN
    significand = IntegerBit | (fraction << 11);
    exponent = ExtendedMaxExponent;
  } else if (field != 0) {  // normal
    significand = IntegerBit | (fraction << 11);
    exponent = field + (ExtendedBias - DoubleBias);
  } else if (fraction == 0) {  // zero
    significand = 0;
    exponent = 0;
  } else {  // a denormal double is a normal 80-bit number
    const int32_t leadingZeros = std::countl_zero(fraction << 11);
    significand = (fraction << 11) << leadingZeros;
    exponent = static_cast<uint32_t>(ExtendedBias - DoubleBias + 1 - leadingZeros);
  }
  FpuWrite64(address, significand);
  MemWrite16(address + 8, exponent | sign);
}
