#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/wide_format.h"
#include "platform/winapi.h"

namespace {

// The formatted text; the result must be its length.
std::u16string F(const char16_t* format, ...) {
  char16_t buffer[512];
  va_list args;
  va_start(args, format);
  const int n = _vsnwprintf(buffer, 512, format, args);
  va_end(args);
  EXPECT_GE(n, 0);
  if (n < 0) return u"<overflow>";
  EXPECT_EQ(std::char_traits<char16_t>::length(buffer), static_cast<size_t>(n));
  return std::u16string(buffer, static_cast<size_t>(n));
}

struct Row {
  std::u16string got;
  std::u16string want;
};

void Check(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
  }
}

TEST(WideFormat, Integers) {
  // clang-format off
  const Row rows[] = {
      {F(u"%d|%i", 42, -42), u"42|-42"},
      {F(u"[%5d][%-5d]", 42, 42), u"[   42][42   ]"},
      {F(u"%05d", -42), u"-0042"},  // zeros go after the sign
      {F(u"%+d % d %+d", 5, 5, -5), u"+5  5 -5"},
      {F(u"%.3d|%.0d|%.0d", 7, 0, 1), u"007||1"},  // precision 0 prints no 0
      {F(u"%08.3d", 7), u"     007"},   // '0' is ignored with a precision
      {F(u"%u", -1), u"4294967295"},
      {F(u"%+u", 5), u"5"},  // no sign for unsigned conversions
      {F(u"%o|%#o|%#o", 8, 8, 0), u"10|010|0"},
      {F(u"%x|%X|%#x|%#X|%#x", 255, 255, 255, 255, 0), u"ff|FF|0xff|0XFF|0"},
      {F(u"%#06x", 255), u"0x00ff"},
      {F(u"%hd|%hu|%hx", 65535, 65537, 0x12345), u"-1|1|2345"},
      {F(u"%hhd|%hhu", 255, 257), u"-1|1"},
      {F(u"%ld|%lu|%I32d|%I32x", -7, 7u, -8, 0xABCu), u"-7|7|-8|abc"},
      {F(u"%lld", std::numeric_limits<int64_t>::min()), u"-9223372036854775808"},
      {F(u"%I64u", std::numeric_limits<uint64_t>::max()), u"18446744073709551615"},
      {F(u"%I64X|%llx", 0x123456789ABCDEFull, 0xFEDCBA9876543210ull), u"123456789ABCDEF|fedcba9876543210"},
      // A 64-bit argument must not shift the ones after it.
      {F(u"%I64d %d %lld %s", 1ll << 40, 7, -1ll, u"end"), u"1099511627776 7 -1 end"},
      {F(u"%p", reinterpret_cast<void*>(0x1234)), u"00001234"},
      {F(u"%10p|%-10p|", reinterpret_cast<void*>(0xABCDEF01), nullptr), u"  ABCDEF01|00000000  |"},
      {F(u"%*d|%-*d|%*d", 4, 1, 3, 2, -3, 3), u"   1|2  |3  "},  // negative '*' width: left
      {F(u"%.*d|%.*d", 3, 5, -1, 6), u"005|6"},  // negative '*' precision: none
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(WideFormat, CharactersAndStrings) {
  const char narrowEuro[] = "\x80";
  const char unterminated[3] = {'a', 'b', 'c'};
  // clang-format off
  const Row rows[] = {
      {F(u"%c%c", u'A', 0x20AC), u"A\u20AC"},      // %c is a wide character
      {F(u"%C%hc", 'a', 0x80), u"a\u20AC"},        // %C and %hc are 8-bit, in 1252
      {F(u"%lc%wc", 0x263A, u'z'), u"\u263Az"},
      {F(u"%s|%ls|%ws", u"w1", u"w2", u"w3"), u"w1|w2|w3"},  // %s is a wide string
      {F(u"%S|%hs", "n1", "n2"), u"n1|n2"},                  // %S and %hs are 8-bit
      {F(u"%S", narrowEuro), u"\u20AC"},
      {F(u"%s|%S", static_cast<char16_t*>(nullptr), static_cast<char*>(nullptr)), u"(null)|(null)"},
      {F(u"%.2s", static_cast<char16_t*>(nullptr)), u"(n"},
      {F(u"%.3s|%.0s|", u"abcdef", u"abc"), u"abc||"},
      {F(u"%.3S", unterminated), u"abc"},  // reads no further than the precision
      {F(u"[%6s][%-6s]", u"ab", u"ab"), u"[    ab][ab    ]"},
      {F(u"[%*.*s]", 5, 2, u"abcdef"), u"[   ab]"},
      {F(u"[%3c][%-3C]", u'x', 'y'), u"[  x][y  ]"},
      {F(u"100%% %5%"), u"100% %"},
      {F(u"%y%"), u"y"},  // an unknown letter stands for itself; a trailing '%' is dropped
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(WideFormat, FloatingPoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double indefinite = 0;
  const uint64_t indefiniteBits = 0xFFF8000000000000ull;  // what the x87 makes of 0/0
  std::memcpy(&indefinite, &indefiniteBits, sizeof indefinite);
  const double inf = std::numeric_limits<double>::infinity();
  // clang-format off
  const Row rows[] = {
      {F(u"%e|%E", 1234.5, 1234.5), u"1.234500e+003|1.234500E+003"},  // three exponent digits
      {F(u"%e", 1e300), u"1.000000e+300"},
      {F(u"%.2e", 0.0), u"0.00e+000"},
      {F(u"%f|%.2f|%.0f", 3.14159, 3.14159, 2.5), u"3.141590|3.14|3"},
      {F(u"%g|%g|%G|%g", 0.0001, 1e20, 1e-10, 100000.0), u"0.0001|1e+020|1E-010|100000"},
      {F(u"%g|%#g", 1.5, 1.5), u"1.5|1.50000"},
      {F(u"[%10.3f][%-10.3f][%010.3f]", -3.14159, 3.14159, -3.14159),
       u"[    -3.142][3.142     ][-00003.142]"},
      {F(u"%+.1e|% f", 12345.0, 1.0), u"+1.2e+004| 1.000000"},
      {F(u"%#.0f|%.0f", 3.0, 3.0), u"3.|3"},
      {F(u"%f", static_cast<double>(1.5f)), u"1.500000"},
      {F(u"%*.*f", 8, 1, 2.25), u"     2.3"},  // a tie rounds up, as the Windows runtime does
      {F(u"%Lf", 0.5), u"0.500000"},
      {F(u"%f|%f|%e", inf, -inf, inf), u"1.#INF|-1.#INF|1.#INF"},
      {F(u"%f|%f|[%8f]", nan, indefinite, nan), u"1.#QNAN|-1.#IND|[ 1.#QNAN]"},
      {F(u"%f %d", 1.0, 9), u"1.000000 9"},  // a double takes eight bytes of arguments
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(WideFormat, TruncationFollowsWindows) {
  struct Case {
    size_t count;
    const char16_t* text;
    int result;
    const char16_t* stored;
    bool terminated;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {5, u"abc", 3, u"abc", true, "fits with room for the terminator"},
      {3, u"abc", 3, u"abc", false, "fits exactly: no terminator"},
      {3, u"abcd", -1, u"abc", false, "too long: -1, the first count characters"},
      {1, u"ab", -1, u"a", false, "one character of room"},
      {0, u"ab", -1, u"", false, "no room at all"},
      {0, u"", 0, u"", false, "nothing to write into nothing"},
  };
  // clang-format on
  for (const Case& c : cases) {
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(_snwprintf(buffer, c.count, u"%s", c.text), c.result) << c.why;
    const size_t stored = std::char_traits<char16_t>::length(c.stored);
    EXPECT_EQ(std::u16string(buffer, stored), c.stored) << c.why;
    EXPECT_EQ(buffer[stored], c.terminated ? u'\0' : u'#') << c.why;
  }
}

TEST(WideFormat, BadBuffersAndHugeFields) {
  // A null buffer with count 0 asks for the length needed.
  EXPECT_EQ(_snwprintf(nullptr, 0, u"%d-%s", 1234, u"ab"), 7);
  EXPECT_EQ(_snwprintf(nullptr, 10, u"abc"), -1);
  char16_t buffer[8];
  EXPECT_EQ(_snwprintf(buffer, 8, nullptr), -1);

  // A width of a billion fills the buffer and stops there, at once.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(_snwprintf(buffer, 4, u"%1000000000d", 5), -1);
  EXPECT_EQ(std::u16string(buffer, 5), u"    #");
  EXPECT_EQ(_snwprintf(buffer, 8, u"%.1000000000f", 1.0), -1);
  EXPECT_EQ(std::u16string(buffer, 8), u"1.000000");
  // Widths past INT_MAX saturate instead of wrapping to small numbers.
  EXPECT_EQ(_snwprintf(buffer, 8, u"%99999999999d", 5), -1);
}

TEST(WideFormat, PercentNWritesNothing) {
  int count = 1234;
  EXPECT_EQ(F(u"ab%n%d", &count, 5), u"ab5");
  EXPECT_EQ(count, 1234);
}

// Counts what each conversion takes from the argument list.
struct CountingArgs {
  int words = 0;
  int quads = 0;
  int doubles = 0;
  static uint32_t Word(void* s) { return ++static_cast<CountingArgs*>(s)->words, 1; }
  static uint64_t Quad(void* s) { return ++static_cast<CountingArgs*>(s)->quads, 1; }
  static double Double(void* s) { return ++static_cast<CountingArgs*>(s)->doubles, 1.0; }
};

TEST(WideFormat, ReadsExactlyTheArgumentsAsked) {
  struct Case {
    const char16_t* format;
    int words;
    int quads;
    int doubles;
  };
  // clang-format off
  const Case cases[] = {
      {u"plain text, 100%% sure", 0, 0, 0},
      {u"%d %u %x %c %C %p", 6, 0, 0},
      {u"%I64d %llx %I32d %hd", 2, 2, 0},
      {u"%e %f %g %G %E", 0, 0, 5},
      {u"%*.*d", 3, 0, 0},
      {u"%*.*f", 2, 0, 1},
      {u"%y %q %", 0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    CountingArgs counts;
    FormatArgs args{&counts, CountingArgs::Word, CountingArgs::Quad, CountingArgs::Double};
    char16_t buffer[64];
    FormatWide(buffer, 64, c.format, args);
    EXPECT_EQ(counts.words, c.words) << std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format));
    EXPECT_EQ(counts.quads, c.quads);
    EXPECT_EQ(counts.doubles, c.doubles);
  }
  // %s and %S read their pointer; with a null one nothing else is read.
  CountingArgs counts;
  FormatArgs args{&counts, [](void* s) -> uint32_t { return ++static_cast<CountingArgs*>(s)->words, 0; },
                  CountingArgs::Quad, CountingArgs::Double};
  char16_t buffer[64];
  EXPECT_EQ(FormatWide(buffer, 64, u"%s%S", args), 12);
  EXPECT_EQ(counts.words, 2);
}

}  // namespace
