#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/text/guarded_slots.h"

namespace {

using platform_test::GuardedSlots;
using platform_test::Slots;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// wvsprintfW over exactly the slots given; the result must be the length.
template <typename... Args>
std::u16string W(const char16_t* format, Args... args) {
  GuardedSlots slots(Slots(args...));
  char16_t buffer[1100];
  const int n = wvsprintfW(buffer, format, slots.address());
  EXPECT_GE(n, 0);
  if (n < 0) return u"<failed>";
  EXPECT_EQ(std::char_traits<char16_t>::length(buffer), static_cast<size_t>(n));
  return std::u16string(buffer, static_cast<size_t>(n));
}

struct Row {
  std::u16string got;
  std::u16string want;
  const char* why;
};

void Check(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(Narrow(rows[i].got), Narrow(rows[i].want)) << rows[i].why;
    EXPECT_EQ(rows[i].got, rows[i].want) << rows[i].why;
  }
}

TEST(Wsprintf, Integers) {
  // clang-format off
  const Row rows[] = {
      {W(u"%d|%i|%u", -5, -5, -5), u"-5|-5|4294967291", "signed and unsigned"},
      {W(u"%x|%X|%#x|%#X|%#x", 255, 255, 255, 255, 0), u"ff|FF|0xff|0XFF|0", "hex, '#' adds 0x"},
      {W(u"[%5d][%-5d][%05d][%-05d]", 42, 42, 42, 42), u"[   42][42   ][00042][42   ]", "width and flags"},
      {W(u"%05d|%.3d|%.0d", -42, 7, 0), u"-0042|007|", "zeros after the sign, precision"},
      {W(u"%hd|%hu|%hx", 65535, 65537, 0x12345), u"-1|1|2345", "h: 16 bits"},
      {W(u"%ld|%lu|%lx|%lX", -7, 7u, 0xABCu, 0xABCu), u"-7|7|abc|ABC", "l: 32 bits"},
      {W(u"%I64d %d", int64_t{1} << 40, 7), u"1099511627776 7", "I64 takes two slots"},
      {W(u"%I64u|%I64x|%I64X", std::numeric_limits<uint64_t>::max(), uint64_t{0x123456789ABCDEF},
         uint64_t{0x123456789ABCDEF}),
       u"18446744073709551615|123456789abcdef|123456789ABCDEF", "unsigned 64-bit"},
      {W(u"%I64d", std::numeric_limits<int64_t>::min()), u"-9223372036854775808", "the most negative"},
      {W(u"%d", std::numeric_limits<int32_t>::min()), u"-2147483648", "INT_MIN"},
      {W(u"%p|%10p", reinterpret_cast<void*>(0x1234), reinterpret_cast<void*>(0xABCDEF01)),
       u"00001234|  ABCDEF01", "%p: eight upper-case digits"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(Wsprintf, CharactersAndStrings) {
  const char narrow[] = "n\x80\xE9";
  const char unterminated[3] = {'a', 'b', 'c'};
  // clang-format off
  const Row rows[] = {
      {W(u"%c%c", u'A', 0x263A), u"A\u263A", "%c is wide"},
      {W(u"%C%hc|%hC", 'a', 0x80, 0x80), u"a\u20AC|\u20AC", "%C, %hc and %hC are 8-bit, in 1252"},
      {W(u"%lc%lC", 0x263A, u'z'), u"\u263Az", "%lc is wide"},
      {W(u"[%c][%hc][%3c]", 0, 0, 0), u"[][][   ]", "a character 0 adds nothing"},
      {W(u"%s|%ls|%lS", u"w1", u"w2", u"w3"), u"w1|w2|w3", "%s and %ls are wide"},
      {W(u"%S|%hs|%hS", narrow, "n2", "n3"), u"n\u20AC\u00E9|n2|n3", "%S and %hs are 8-bit"},
      {W(u"%s|%S", nullptr, nullptr), u"(null)|(null)", "null strings"},
      {W(u"[%6s][%-6s][%.2s][%6.2s]", u"ab", u"ab", u"abc", u"abc"), u"[    ab][ab    ][ab][    ab]",
       "width and precision"},
      {W(u"%.3S|%.0s|", unterminated, u"abc"), u"abc||", "the precision bounds what is read"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

// Conversions and flags wsprintf does not have print as text and read no
// slot: there are no slots here, so reading one would crash.
TEST(Wsprintf, WhatWsprintfLacksIsTextAndReadsNothing) {
  // clang-format off
  const Row rows[] = {
      {W(u"%f %e %g %E %G"), u"f e g E G", "no floating point"},
      {W(u"%o|%n|%a"), u"o|n|a", "no octal, no %n"},
      {W(u"%+d|% d|%*d|%.*d"), u"+d| d|*d|*d", "no '+', ' ' or '*'"},
      {W(u"%lld|%hhd|%I32d|%zu|%Lf"), u"ld|hd|I32d|zu|Lf", "C library sizes"},
      {W(u"100%%|%y|%"), u"100%|y|", "%% and unknown letters; a trailing '%' is dropped"},
      {W(u"no conversions at all"), u"no conversions at all", "plain text"},
  };
  // clang-format on
  Check(rows, std::size(rows));
}

TEST(Wsprintf, OutputIsCutAt1023Characters) {
  struct Case {
    size_t textLength;
    int result;
  };
  const Case cases[] = {{1022, 1022}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
  for (const Case& c : cases) {
    const std::u16string text(c.textLength, u'x');
    GuardedSlots slots(Slots(text.c_str()));
    char16_t buffer[1100];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(wvsprintfW(buffer, u"%s", slots.address()), c.result) << c.textLength;
    EXPECT_EQ(buffer[c.result], u'\0') << c.textLength;
    EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(c.result)), std::u16string(c.result, u'x'));
    // Nothing past the 1024 characters is touched.
    EXPECT_TRUE(std::all_of(buffer + 1024, std::end(buffer), [](char16_t ch) { return ch == u'#'; }));
  }
  // The format's own text and huge widths are cut the same way.
  char16_t buffer[1100];
  const std::u16string longFormat = std::u16string(2000, u'f') + u"%d";
  GuardedSlots one(Slots(5));
  EXPECT_EQ(wvsprintfW(buffer, longFormat.c_str(), one.address()), 1023);
  EXPECT_EQ(wvsprintfW(buffer, u"%1000000000d", one.address()), 1023);
  EXPECT_EQ(buffer[1023], u'\0');
}

TEST(Wsprintf, NullBufferOrFormat) {
  char16_t buffer[8] = u"keep";
  GuardedSlots none(Slots());
  EXPECT_EQ(wvsprintfW(nullptr, u"abc", none.address()), -1);
  EXPECT_EQ(wvsprintfW(buffer, nullptr, none.address()), -1);
  EXPECT_EQ(std::u16string(buffer), u"keep");
}

TEST(Wsprintf, HostVariadicForm) {
  char16_t buffer[64];
  EXPECT_EQ(wsprintfW(buffer, u"%d %s %I64d %hc %f", -3, u"ab", int64_t{-1} << 33, 'z'), 21);
  EXPECT_EQ(std::u16string(buffer), u"-3 ab -8589934592 z f");
}

TEST(WsprintfDeathTest, GuardedSlotsCatchAReadTooMany) {
  // The fixture itself: a format that asks for more than is there crashes.
  GuardedSlots one(Slots(1));
  char16_t buffer[32];
  EXPECT_DEATH(wvsprintfW(buffer, u"%d %d", one.address()), "");
}

}  // namespace
