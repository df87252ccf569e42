#include "tests/diff/fpu/fpu_operands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using Random = std::mt19937_64;

uint64_t Bits(Random& random, int count) { return count == 0 ? 0 : random() >> (64 - count); }
bool OneIn(Random& random, int n) { return random() % n == 0; }
int Between(Random& random, int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

// A double with a random sign and fraction and an unbiased exponent in
// -range..range.
double RandomNormal(Random& random, int range) {
  uint64_t sign = Bits(random, 1) << 63;
  uint64_t exponent = static_cast<uint64_t>(1023 + Between(random, -range, range)) << 52;
  return FromBits(sign | exponent | Bits(random, 52));
}

// Small integers, halves, quarters and powers of two: exact results, ties
// and cancellations that random fractions almost never give.
double SimpleValue(Random& random) {
  switch (random() % 4) {
    case 0: return Between(random, -16, 16);
    case 1: return Between(random, -64, 64) / 2.0;
    case 2: return Between(random, -64, 64) / 4.0;
    default: {
      // One draw after the other: the order of a call's arguments is the
      // compiler's choice, and the cases must be the same on every host.
      int exponent = Between(random, -30, 30);
      return std::ldexp(OneIn(random, 2) ? 1.0 : -1.0, exponent);
    }
  }
}

double SignedZero(Random& random) { return OneIn(random, 2) ? 0.0 : -0.0; }

double WideValue(Random& random, int range) {
  int pick = static_cast<int>(random() % 16);
  if (pick == 0) return SignedZero(random);
  if (pick < 4) return SimpleValue(random);
  return RandomNormal(random, range);
}

// A double of about the float's magnitude range whose narrowing rounds; one
// in four lies exactly halfway between two floats, to check ties to even.
double SingleRangeValue(Random& random) {
  double value = RandomNormal(random, 100);
  if (OneIn(random, 4)) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    bits = (bits & ~((1ull << 29) - 1)) | (1ull << 28);
    value = FromBits(bits);
  }
  return value;
}

// A value whose rounding lies within magnitude `limit`, not reaching it.
double FistValue(Random& random, double limit) {
  double magnitude;
  // clang-format off
  switch (random() % 5) {
    case 0: magnitude = std::floor(std::ldexp(static_cast<double>(Bits(random, 52)), -52) * (limit - 1)) + 0.5; break;
    case 1: magnitude = Between(random, 0, 8) / 4.0; break;  // zero, fractions, halves and small integers
    case 2: magnitude = std::floor(std::ldexp(static_cast<double>(Bits(random, 52)), -52) * (limit - 1)); break;
    default: {
      // Any fraction, at any magnitude below the limit.
      int top = std::ilogb(limit) - 1;
      double fraction = std::fabs(RandomNormal(random, 0));
      magnitude = fraction * std::ldexp(1.0, Between(random, -4, top));
      break;
    }
  }
  // clang-format on
  return OneIn(random, 2) ? -magnitude : magnitude;
}

double FractionValue(Random& random) {
  switch (random() % 4) {
    case 0: return Between(random, -200, 200) / 2.0;  // halves: ties in both directions
    case 1: return Between(random, -12, 12) / 8.0;    // fractions around zero
    case 2: return RandomNormal(random, 53);          // integral from 2^52 on
    default: return RandomNormal(random, 20);
  }
}

// Values that compare equal, or nearly, far more often than random ones.
double CompareValue(Random& random) {
  static constexpr double Pool[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 3.0, -2.5, 1e10, -1e-10, 65536.0};
  if (OneIn(random, 3)) return Pool[random() % (sizeof Pool / sizeof Pool[0])];
  if (OneIn(random, 2)) return SimpleValue(random);
  return RandomNormal(random, 100);
}

// Quiet: a signalling NaN would raise the invalid-operation flag in every
// compare, and FLD would quiet it on the way in.
double QuietNaN(Random& random) {
  const uint64_t sign = Bits(random, 1) << 63;
  return FromBits(sign | 0x7FF8000000000000ull | Bits(random, 51));
}

int64_t IntegerValue(Domain domain, Random& random) {
  static constexpr int64_t Edges[] = {
      0, 1, -1, 2, -2, 0x7FFF, -0x8000, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x7FFFFFFFFFFFFFFF, -0x7FFFFFFFFFFFFFFF - 1};
  int width = domain == Domain::AnyInt16     ? 16
              : domain == Domain::AnyInt32   ? 32
              : domain == Domain::ExactInt64 ? 53
                                             : 64;
  if (domain == Domain::Compare) return Between(random, -20, 20);
  int64_t value;
  if (OneIn(random, 8)) {
    value = Edges[random() % (sizeof Edges / sizeof Edges[0])];
  } else {
    // Magnitudes spread over every bit count, not only the widest.
    int bits = Between(random, 1, width - 1);
    value = static_cast<int64_t>(Bits(random, bits));
    if (OneIn(random, 2)) value = -value;
  }
  // Keep the value within the format: the edges include wider ones.
  int shift = 64 - width;
  if (domain == Domain::ExactInt64) return value % (int64_t{1} << 53);
  return shift == 0 ? value : static_cast<int64_t>(static_cast<uint64_t>(value) << shift) >> shift;
}

double RealValue(Domain domain, int index, Random& random) {
  switch (domain) {
    case Domain::Scale: return index == 0 ? WideValue(random, 300) : Between(random, -320, 320) / 8.0;
    case Domain::Integral: {
      // Every magnitude up to 2^59, the largest below 10^18.
      double fraction = std::fabs(RandomNormal(random, 0));
      double value = std::floor(fraction * std::ldexp(1.0, Between(random, -1, 58)));
      return OneIn(random, 2) ? -value : value;
    }
    case Domain::Wide:
    case Domain::Real80Image: return WideValue(random, 400);
    case Domain::Single: return static_cast<float>(WideValue(random, 100));
    case Domain::SingleRange: return SingleRangeValue(random);
    case Domain::Positive: {
      double value = std::fabs(WideValue(random, 400));
      return value == 0 ? 1.0 : value;
    }
    case Domain::Compare: return CompareValue(random);
    case Domain::CompareNaN: return OneIn(random, 4) ? QuietNaN(random) : CompareValue(random);
    case Domain::Fist16: return FistValue(random, 32767.0);
    case Domain::Fist32: return FistValue(random, 2147483647.0);
    case Domain::Fist64: return FistValue(random, 4611686018427387904.0);
    case Domain::Fraction: return FractionValue(random);
    default: return static_cast<double>(IntegerValue(domain, random));
  }
}

bool IsIntegerKind(MemKind kind) { return kind == MemKind::Int16 || kind == MemKind::Int32 || kind == MemKind::Int64; }

void EncodeMemory(MemKind kind, double real, int64_t integer, uint8_t out[10]) {
  // clang-format off
  switch (kind) {
    case MemKind::Real32: {
      float single = static_cast<float>(real);
      std::memcpy(out, &single, 4);
      break;
    }
    case MemKind::Real64: std::memcpy(out, &real, 8); break;
    case MemKind::Real80: ToReal80(real, out); break;
    default: std::memcpy(out, &integer, 8); break;  // little-endian: the low bytes are the narrower formats
  }
  // clang-format on
}

}  // namespace

uint64_t FpuSeed() {
  const char* text = std::getenv("FPU_DIFF_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 0) : DefaultFpuSeed;
}

uint64_t RowSeed(uint64_t seed, const char* name) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char* p = name; *p != 0; ++p) hash = (hash ^ static_cast<uint8_t>(*p)) * 0x100000001B3ull;
  return seed ^ hash;
}

void ToReal80(double value, uint8_t out[10]) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  uint64_t sign = bits >> 63;
  uint64_t exponent = (bits >> 52) & 0x7FF;
  uint64_t significand = 0;
  uint16_t top = static_cast<uint16_t>(sign << 15);
  if (exponent != 0) {
    significand = (1ull << 63) | ((bits & ((1ull << 52) - 1)) << 11);
    top |= static_cast<uint16_t>(exponent - 1023 + 16383);
  }
  std::memcpy(out, &significand, 8);
  std::memcpy(out + 8, &top, 2);
}

FpuCase GenerateCase(const FpuForm& form, uint32_t index, Random& random) {
  FpuCase c = {};
  c.form = &form;
  uint16_t rounding = form.rounding == Rounding::All ? static_cast<uint16_t>(index % 4) : 0;
  c.controlWord = static_cast<uint16_t>(DoublePrecisionControlWord | (rounding << 10));
  for (int k = 0; k < form.stackIn; ++k) c.stack[k] = RealValue(form.stackDomain, k, random);
  // Equal operands, and integers against their neighbours, are what the
  // compare conditions hinge on.
  bool relate = (form.stackDomain == Domain::Compare || form.stackDomain == Domain::CompareNaN) && OneIn(random, 3);
  if (relate && form.stackIn > 1) c.stack[Between(random, 1, form.stackIn - 1)] = c.stack[0];
  // Any of the 64 states of the six status flags: every condition holds in
  // some cases and fails in others, and OF, SF and AF are often set for
  // what must clear them. Bit 1 is the one LAHF always sets.
  if (form.eflags == EflagsUse::WithEflags) {
    c.eflags[0] = static_cast<uint8_t>((Bits(random, 8) & 0xD5) | 0x02);
    c.eflags[1] = static_cast<uint8_t>(Bits(random, 1));
  }
  if (form.memDomain == Domain::Unused) return c;

  double real = 0;
  int64_t integer = 0;
  if (IsIntegerKind(form.mem)) {
    integer = IntegerValue(form.memDomain, random);
    real = static_cast<double>(integer);
  } else {
    real = RealValue(form.memDomain, 0, random);
    if (form.mem == MemKind::Real32) real = static_cast<float>(real);
  }
  if (relate && form.stackIn > 0)
    c.stack[0] = IsIntegerKind(form.mem) && OneIn(random, 2) ? real + (OneIn(random, 2) ? 0.5 : -0.5) : real;
  EncodeMemory(form.mem, real, integer, c.memory);
  return c;
}
