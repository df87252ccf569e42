// Byte images of the 80-bit real and packed BCD formats. The 80-bit rows
// are what the processor writes and reads for the same doubles.
#include <cmath>
#include <limits>

#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuFormats = FpuTest;
using Bytes10 = std::vector<uint8_t>;

struct ExtendedStoreCase {
  const char* what;
  uint64_t value;
  Bytes10 image;
};

// clang-format off
const ExtendedStoreCase ExtendedStores[] = {
    {"1.0", 0x3FF0000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"-2.0", 0xC000000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
    {"0.1", 0x3FB999999999999Aull, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"largest double", 0x7FEFFFFFFFFFFFFFull, {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}},
    {"+0.0 is the 80-bit zero", 0x0000000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.0", 0x8000000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"+infinity", 0x7FF0000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {"-infinity", 0xFFF0000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
    {"quiet NaN", 0x7FF8000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}},
    {"smallest denormal is normal in 80 bits", 0x0000000000000001ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
    {"largest denormal", 0x000FFFFFFFFFFFFFull, {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x3C}},
    {"denormal 2^-1023", 0x0008000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x3C}},
};
// clang-format on

TEST_F(FpuFormats, ExtendedStoreImages) {
  for (const ExtendedStoreCase& c : ExtendedStores) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    PushBits(c.value);
    Memory(0xDB, 7);  // FSTP m80real
    EXPECT_EQ(Bytes(10), c.image);
    EXPECT_EQ(buffer[10], 0xA5);
    EXPECT_EQ(fpu().top, 0);
  }
}

struct ExtendedLoadCase {
  const char* what;
  uint64_t significand;
  uint32_t signAndExponent;
  uint64_t expected;
};

// clang-format off
const ExtendedLoadCase ExtendedLoads[] = {
    {"1.0", 0x8000000000000000ull, 0x3FFF, 0x3FF0000000000000ull},
    {"-1.0", 0x8000000000000000ull, 0xBFFF, 0xBFF0000000000000ull},
    {"all zero is +0.0", 0, 0x0000, 0x0000000000000000ull},
    {"-0.0", 0, 0x8000, 0x8000000000000000ull},
    {"infinity stays infinite", 0x8000000000000000ull, 0x7FFF, 0x7FF0000000000000ull},
    {"-infinity", 0x8000000000000000ull, 0xFFFF, 0xFFF0000000000000ull},
    {"quiet NaN", 0xC000000000000000ull, 0x7FFF, 0x7FF8000000000000ull},
    {"NaN with its payload in the dropped bits stays a NaN", 0x8000000000000001ull, 0x7FFF, 0x7FF8000000000000ull},
    {"signalling NaN comes back quiet with its payload", 0xA000000000000800ull, 0x7FFF, 0x7FFC000000000001ull},
    {"halfway rounds to even (down)", 0x8000000000000400ull, 0x3FFF, 0x3FF0000000000000ull},
    {"above halfway rounds up", 0x8000000000000401ull, 0x3FFF, 0x3FF0000000000001ull},
    {"halfway rounds to even (up)", 0x8000000000000C00ull, 0x3FFF, 0x3FF0000000000002ull},
    {"rounding carries into the exponent", 0xFFFFFFFFFFFFFC00ull, 0x3FFF, 0x4000000000000000ull},
    {"2^1024 overflows to infinity", 0x8000000000000000ull, 0x43FF, 0x7FF0000000000000ull},
    {"rounding up past the largest double", 0xFFFFFFFFFFFFFC00ull, 0x43FE, 0x7FF0000000000000ull},
    {"just below that rounds to the largest double", 0xFFFFFFFFFFFFFBFFull, 0x43FE, 0x7FEFFFFFFFFFFFFFull},
    {"2^-1023 becomes a denormal", 0x8000000000000000ull, 0x3C00, 0x0008000000000000ull},
    {"2^-1074 is the smallest denormal", 0x8000000000000000ull, 0x3BCD, 0x0000000000000001ull},
    {"2^-1075 is halfway and rounds to zero", 0x8000000000000000ull, 0x3BCC, 0x0000000000000000ull},
    {"1.5 * 2^-1075 rounds up to 2^-1074", 0xC000000000000000ull, 0x3BCC, 0x0000000000000001ull},
    {"far below the double range is zero", 0x8000000000000000ull, 0x0001, 0x0000000000000000ull},
    {"an 80-bit denormal is zero", 0x4000000000000000ull, 0x0000, 0x0000000000000000ull},
    {"unnormal (integer bit clear) is the indefinite NaN", 0x4000000000000000ull, 0x3FFF, 0xFFF8000000000000ull},
    {"pseudo-infinity is the indefinite NaN", 0, 0x7FFF, 0xFFF8000000000000ull},
    {"pseudo-NaN is the indefinite NaN", 0x4000000000000000ull, 0x7FFF, 0xFFF8000000000000ull},
};
// clang-format on

TEST_F(FpuFormats, ExtendedLoads) {
  for (const ExtendedLoadCase& c : ExtendedLoads) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Put64(c.significand);
    Put16(c.signAndExponent, 8);
    Memory(0xDB, 5);  // FLD m80real
    EXPECT_EQ(StBits(0), c.expected) << std::hex << StBits(0);
    EXPECT_EQ(fpu().top, 7);
  }
}

TEST_F(FpuFormats, EveryDoubleSurvivesAnExtendedRoundTrip) {
  const uint64_t values[] = {0x3FF0000000000000ull, 0x8000000000000000ull, 0x0000000000000000ull,
                             0x0000000000000001ull, 0x800FFFFFFFFFFFFFull, 0x0010000000000000ull,
                             0x7FEFFFFFFFFFFFFFull, 0xFFF0000000000000ull, 0x7FF8000000000ABCull,
                             0x400921FB54442D18ull, 0xC1E0000000000001ull, 0x0000000080000000ull};
  for (uint64_t value : values) {
    SCOPED_TRACE(value);
    FpuInit(fpu());
    PushBits(value);
    Memory(0xDB, 7);  // FSTP m80real
    Memory(0xDB, 5);  // FLD m80real
    EXPECT_EQ(StBits(0), value) << std::hex << StBits(0);
  }
}

struct BcdCase {
  const char* what;
  double value;
  Bytes10 image;
};

constexpr uint8_t Neg = 0x80;

// clang-format off
const BcdCase BcdCases[] = {
    {"1234", 1234.0, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-5 sets the sign bit", -5.0, {0x05, 0, 0, 0, 0, 0, 0, 0, 0, Neg}},
    {"12.7 drops the fraction", 12.7, {0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.0 is not negative", -0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.5 is negative zero", -0.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, Neg}},
    {"the double nearest 10^18 - 1", 999999999999999872.0,
     {0x72, 0x98, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0}},
    // Above 2^52 every digit still comes out exact.
    {"7106313903103989", 7106313903103989.0, {0x89, 0x39, 0x10, 0x03, 0x39, 0x31, 0x06, 0x71, 0, 0}},
    {"123456789012345680", 123456789012345680.0, {0x80, 0x56, 0x34, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0}},
    {"10^18 is the nineteenth digit", 1e18, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
    // The largest value the format takes: byte 9 holds its nineteenth digit.
    {"largest below 10 * 2^63", 92233720368547741696.0,
     {0x96, 0x16, 0x74, 0x47, 0x85, 0x36, 0x20, 0x37, 0x23, 0x02}},
};
// clang-format on

TEST_F(FpuFormats, PackedBcdImages) {
  for (const BcdCase& c : BcdCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    SetRounding(2);  // the store drops the fraction whatever the rounding control
    Push(c.value);
    Memory(0xDF, 6);  // FBSTP m80bcd
    EXPECT_EQ(Bytes(10), c.image);
    EXPECT_EQ(buffer[10], 0xA5);
    EXPECT_EQ(fpu().top, 0);
  }
}

TEST_F(FpuFormats, UnrepresentableBcdIsTheIndefinite) {
  const Bytes10 indefinite = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           92233720368547758080.0,
                           -1e20,
                           1e300};
  for (double value : values) {
    SCOPED_TRACE(value);
    FpuInit(fpu());
    Push(value);
    Memory(0xDF, 6);
    EXPECT_EQ(Bytes(10), indefinite);
    EXPECT_EQ(fpu().top, 0);
  }
}

}  // namespace
