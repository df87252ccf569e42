#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/text/guarded_slots.h"

namespace {

using platform_test::GuardedSlots;
using platform_test::Slots;

// PlatformVsprintf over exactly the slots given; the result must be the
// length, and the text terminated.
template <typename... Args>
std::string V(const char* format, Args... args) {
  GuardedSlots slots(Slots(args...));
  char buffer[512];
  std::memset(buffer, '#', sizeof buffer);
  const int n = PlatformVsprintf(buffer, format, slots.address());
  EXPECT_GE(n, 0);
  if (n < 0) return "<failed>";
  EXPECT_EQ(buffer[n], '\0');
  return std::string(buffer, static_cast<size_t>(n));
}

struct Row {
  std::string got;
  std::string want;
  const char* why;
};

void Check(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(rows[i].got, rows[i].want) << rows[i].why;
}

TEST(Vsprintf, Integers) {
  // clang-format off
  const Row rows[] = {
      {V("%d|%i|%u|%o|%x|%X", -5, 42, -1, 8, 255, 255), "-5|42|4294967295|10|ff|FF", "each conversion"},
      {V("[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 5, 5), "[   42][42   ][-0042][+5][ 5]", "flags and width"},
      {V("%#o|%#x|%#X|%.3d|%.0d", 8, 255, 255, 7, 0), "010|0xff|0XFF|007|", "'#' and precision"},
      {V("%hd|%hu|%hhd|%hhu", 65535, 65537, 255, 257), "-1|1|-1|1", "h and hh"},
      {V("%ld|%lu|%I32d|%zu", -7, 7u, -8, 9u), "-7|7|-8|9", "32-bit sizes"},
      {V("%lld %d", int64_t{1} << 40, 7), "1099511627776 7", "ll takes two slots, low word first"},
      {V("%I64d|%I64u|%llx|%jd", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(),
         uint64_t{0xFEDCBA9876543210}, int64_t{-2}),
       "-9223372036854775808|18446744073709551615|fedcba9876543210|-2", "64-bit"},
      {V("%p|%10p", reinterpret_cast<void*>(0x12ABCD), nullptr), "0012ABCD|  00000000", "pointers"},
      {V("[%*d][%-*d][%*d][%.*d]", 4, 1, 3, 2, -3, 3, 3, 5), "[   1][2  ][3  ][005]", "'*' fields take slots"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(Vsprintf, FloatingPoint) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // clang-format off
  const Row rows[] = {
      {V("%f|%.2f|%5.1f|%-7.2f|", 3.14159, 3.14159, 2.25, 1.5), "3.141590|3.14|  2.3|1.50   |", "%f"},
      {V("%e|%E|%.0e", 1234.5, 1234.5, 5.0), "1.234500e+003|1.234500E+003|5e+000", "three exponent digits"},
      {V("%g|%g|%G|%#g", 0.0001, 1e20, 1e-10, 1.5), "0.0001|1e+020|1E-010|1.50000", "%g"},
      {V("%a|%A|%.2a", 1.0, 255.5, 1.0), "0x1.0000000000000p+0|0X1.FF00000000000P+7|0x1.00p+0", "%a"},
      {V("%a|%025a|%-a", 1.875, 1.0, -0.5),
       "0x1.e000000000000p+0|0x000001.0000000000000p+0|-0x1.0000000000000p-1", "the 'e' in hex digits stays"},
      {V("[%010.3f][%+.1e]", -3.14159, 12345.0), "[-00003.142][+1.2e+004]", "sign and zeros"},
      {V("%Lf|%lf", 0.5, 0.25), "0.500000|0.250000", "L and l: still a double"},
      {V("%f|%f|%e", inf, -inf, nan), "1.#INF|-1.#INF|1.#QNAN", "not finite"},
      {V("%d %f %d", 1, 2.5, 3), "1 2.500000 3", "a double takes two slots"},
      {V("%*.*f|%.*e", 8, 1, 2.25, 2, 1.0), "     2.3|1.00e+000", "'*' before the double"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(Vsprintf, CharactersAndStrings) {
  const char16_t wide[] = u"w\u20AC\u263A";  // euro is in 1252, the smiley is not
  const char unterminated[3] = {'a', 'b', 'c'};
  // clang-format off
  const Row rows[] = {
      {V("%c%c%c", 'A', 0x80, 0xFF), "A\x80\xFF", "%c is an 8-bit character, stored as it is"},
      {V("%C|%lc|%wc|%C", 0x20AC, u'z', u'y', 0x263A), "\x80|z|y|?", "%C is wide: 1252 or '?'"},
      {V("[%3c][%-3c]", 'x', 'y'), "[  x][y  ]", "padded characters"},
      {V("%s|%hs", "8\x81\x8D\xFF", "h"), "8\x81\x8D\xFF|h", "%s is 8-bit: every byte passes"},
      {V("%S|%ls|%ws", wide, u"l", u"w"), "w\x80?|l|w", "%S is wide"},
      {V("%s|%S", nullptr, nullptr), "(null)|(null)", "null strings"},
      {V("[%6s][%-6s][%.2s][%.3s]", "ab", "ab", "abc", unterminated), "[    ab][ab    ][ab][abc]", "width, precision"},
      {V("100%% %y \xE9%"), "100% y \xE9", "%%, unknown letters and 1252 text in the format"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(Vsprintf, ZeroCharacterIsStoredAndCounted) {
  GuardedSlots slots(Slots(0));
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(PlatformVsprintf(buffer, "a%cb", slots.address()), 3);
  EXPECT_EQ(std::string(buffer, 4), std::string("a\0b\0", 4));
}

TEST(Vsprintf, PercentNWritesNothing) {
  int count = 1234;
  EXPECT_EQ(V("ab%n%d", &count, 5), "ab5");
  EXPECT_EQ(count, 1234);
}

TEST(Vsprintf, OutputIsNotBounded) {
  GuardedSlots slots(Slots(7, "tail"));
  std::string buffer(6000, '#');
  EXPECT_EQ(PlatformVsprintf(buffer.data(), "%5000d%s", slots.address()), 5004);
  EXPECT_EQ(buffer.substr(4995, 9), std::string("    7tail"));
  EXPECT_EQ(buffer[5004], '\0');
  EXPECT_EQ(buffer[5005], '#');  // nothing past the terminator
}

TEST(Vsprintf, NullBufferOrFormat) {
  GuardedSlots none(Slots());
  char buffer[8] = "keep";
  EXPECT_EQ(PlatformVsprintf(nullptr, "abc", none.address()), -1);
  EXPECT_EQ(PlatformVsprintf(buffer, nullptr, none.address()), -1);
  EXPECT_STREQ(buffer, "keep");
}

TEST(Vsprintf, WideFamilyHasHexFloatsToo) {
  char16_t buffer[64];
  EXPECT_EQ(_snwprintf(buffer, 64, u"%a|%010.1A", 1.0, -2.0), 31);
  EXPECT_EQ(std::u16string(buffer), u"0x1.0000000000000p+0|-0X01.0P+1");
}

TEST(VsprintfDeathTest, GuardedSlotsCatchAReadTooMany) {
  // A double needs two slots: with only one there the formatter would read
  // past the guest's arguments, and the fixture makes that a crash.
  GuardedSlots one(Slots(1));
  char buffer[32];
  EXPECT_DEATH(PlatformVsprintf(buffer, "%f", one.address()), "");
}

}  // namespace
