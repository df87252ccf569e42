#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

int Compare(DWORD flags, const char16_t* a, const char16_t* b) {
  return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1);
}

struct OrderCase {
  const char16_t* a;
  const char16_t* b;
  DWORD flags;
  int expected;
  const char* why;
};

// clang-format off
const OrderCase Orders[] = {
    {u"apple", u"Apple", 0, CSTR_LESS_THAN, "small letters sort before capitals"},
    {u"apple", u"Apple", NORM_IGNORECASE, CSTR_EQUAL, "and are one letter when case is ignored"},
    {u"Zebra", u"apple", 0, CSTR_GREATER_THAN, "letters weigh before case: not code point order"},
    {u"Apple", u"apricot", 0, CSTR_LESS_THAN, "a capital does not pull a word ahead"},
    {u"file10", u"file9", 0, CSTR_LESS_THAN, "digits compare one by one"},
    {u"9", u"a", 0, CSTR_LESS_THAN, "digits before letters"},
    {u"_", u"0", 0, CSTR_LESS_THAN, "punctuation before digits"},
    {u" ", u"!", 0, CSTR_LESS_THAN, "the blank first of the symbols"},
    {u"!", u"+", 0, CSTR_LESS_THAN, "mathematical signs after punctuation"},
    {u"co-op", u"coop", 0, CSTR_GREATER_THAN, "a word sort's hyphen weighs only at the end"},
    {u"co-op", u"cop", 0, CSTR_LESS_THAN, "and never before the letters"},
    {u"co-op", u"coop", SORT_STRINGSORT, CSTR_LESS_THAN, "the string sort takes it as a symbol"},
    {u"it's", u"its", 0, CSTR_GREATER_THAN, "the apostrophe as the hyphen"},
    {u"resume", u"r\u00E9sum\u00E9", 0, CSTR_LESS_THAN, "accents after letters"},
    {u"r\u00E9sum\u00E9", u"resumes", 0, CSTR_LESS_THAN, "but before a longer word"},
    {u"r\u00E9sum\u00E9", u"resume", NORM_IGNORENONSPACE, CSTR_EQUAL, "accents ignored"},
    {u"\u00C9t\u00E9", u"\u00E9t\u00E9", NORM_IGNORECASE, CSTR_EQUAL, "Latin-1 capitals fold too"},
    {u"a.b c", u"abc", NORM_IGNORESYMBOLS, CSTR_EQUAL, "symbols and blanks ignored"},
    {u"", u"a", 0, CSTR_LESS_THAN, "the empty string first"},
    {u"\u0434\u0430", u"\u0414\u0410", NORM_IGNORECASE, CSTR_EQUAL, "Cyrillic folds"},
};
// clang-format on

TEST(CompareString, OrdersAsTheEnglishWordSort) {
  for (const OrderCase& row : Orders) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(Compare(row.flags, row.a, row.b), row.expected);
    EXPECT_EQ(Compare(row.flags, row.b, row.a), 4 - row.expected) << "the other way round";
  }
}

TEST(CompareString, CountsLimitTheTextAndBadArgumentsFail) {
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abcdef", 3, u"abcxyz", 3), CSTR_EQUAL);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"ab", 2, u"abc", -1), CSTR_LESS_THAN);
  SetLastError(0);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, u"a", -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

std::u16string Map(DWORD flags, const std::u16string& text) {
  WCHAR out[64] = {};
  const int n = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.c_str(), -1, out, 64);
  return n > 0 ? std::u16string(out, static_cast<size_t>(n - 1)) : u"<failed>";
}

TEST(LCMapString, MapsCaseOfTheWesternScripts) {
  EXPECT_EQ(Map(LCMAP_UPPERCASE, u"Mixed \u00E9\u00FF\u0161\u0131\u03C2\u0436"),
            u"MIXED \u00C9\u0178\u0160I\u03A3\u0416");
  EXPECT_EQ(Map(LCMAP_LOWERCASE, u"MIXED \u00C9\u0178\u0160\u0130\u0416\u0401"),
            u"mixed \u00E9\u00FF\u0161i\u0436\u0451");
  EXPECT_EQ(Map(LCMAP_UPPERCASE, u"\u00DF\u00F7\u00B5"), u"\u00DF\u00F7\u00B5") << "no one-letter capital, not letters";
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", 3, nullptr, 0), 3) << "no terminator";
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, nullptr, 0), 4) << "with it";
  WCHAR small[2];
  SetLastError(0);
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, u"abc", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LOWERCASE, u"a", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

std::string SortKey(DWORD flags, const char16_t* text) {
  char key[128] = {};
  const int n = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text, -1, reinterpret_cast<LPWSTR>(key), 128);
  EXPECT_GT(n, 0);
  EXPECT_EQ(std::strlen(key) + 1, static_cast<size_t>(n)) << "one zero byte, at the end";
  return std::string(key, static_cast<size_t>(n));
}

// Keys compared byte by byte order as the strings compare.
TEST(LCMapString, SortKeysOrderAsCompareString) {
  for (const OrderCase& row : Orders) {
    SCOPED_TRACE(row.why);
    const int bytes = std::strcmp(SortKey(row.flags, row.a).c_str(), SortKey(row.flags, row.b).c_str());
    EXPECT_EQ(bytes < 0 ? CSTR_LESS_THAN : bytes > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL, row.expected);
  }
}

}  // namespace
