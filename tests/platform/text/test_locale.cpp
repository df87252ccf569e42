#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The item as GetLocaleInfoW gives it, after asking for its size first.
std::u16string LocaleText(LCID locale, LCTYPE type) {
  const int size = GetLocaleInfoW(locale, type, nullptr, 0);
  if (size <= 0) return u"<failed>";
  std::u16string text(static_cast<size_t>(size), u'#');
  EXPECT_EQ(GetLocaleInfoW(locale, type, text.data(), size), size);
  EXPECT_EQ(text.back(), u'\0');
  text.pop_back();
  return text;
}

TEST(Locale, DefaultLocaleIsEnglishUnitedStates) {
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0409);
}

TEST(Locale, ItemsHaveTheirEnglishUnitedStatesValues) {
  struct Row {
    LCTYPE type;
    const char16_t* text;
  };
  // clang-format off
  const Row rows[] = {
      {0x0001, u"0409"},  // LOCALE_ILANGUAGE, by number as a guest passes it
      {LOCALE_SLANGUAGE, u"English (United States)"},
      {LOCALE_SENGLANGUAGE, u"English"},
      {LOCALE_SABBREVLANGNAME, u"ENU"},
      {LOCALE_SNATIVELANGNAME, u"English"},
      {LOCALE_ICOUNTRY, u"1"},
      {LOCALE_SCOUNTRY, u"United States"},
      {LOCALE_SENGCOUNTRY, u"United States"},
      {LOCALE_SABBREVCTRYNAME, u"USA"},
      {LOCALE_IDEFAULTLANGUAGE, u"0409"},
      {LOCALE_IDEFAULTCOUNTRY, u"1"},
      {LOCALE_IDEFAULTCODEPAGE, u"437"},
      {0x1004, u"1252"},  // LOCALE_IDEFAULTANSICODEPAGE
      {LOCALE_SLIST, u","},
      {LOCALE_IMEASURE, u"1"},
      {LOCALE_SDECIMAL, u"."},
      {LOCALE_STHOUSAND, u","},
      {LOCALE_SGROUPING, u"3;0"},
      {LOCALE_IDIGITS, u"2"},
      {LOCALE_ILZERO, u"1"},
      {LOCALE_INEGNUMBER, u"1"},
      {LOCALE_SNATIVEDIGITS, u"0123456789"},
      {LOCALE_SCURRENCY, u"$"},
      {LOCALE_SINTLSYMBOL, u"USD"},
      {LOCALE_SMONDECIMALSEP, u"."},
      {LOCALE_SMONTHOUSANDSEP, u","},
      {LOCALE_SMONGROUPING, u"3;0"},
      {LOCALE_ICURRDIGITS, u"2"},
      {LOCALE_ICURRENCY, u"0"},
      {LOCALE_INEGCURR, u"0"},
      {LOCALE_SDATE, u"/"},
      {LOCALE_STIME, u":"},
      {LOCALE_SSHORTDATE, u"M/d/yyyy"},
      {LOCALE_SLONGDATE, u"dddd, MMMM dd, yyyy"},
      {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
      {LOCALE_IDATE, u"0"},
      {LOCALE_ILDATE, u"0"},
      {LOCALE_ITIME, u"0"},
      {LOCALE_S1159, u"AM"},
      {LOCALE_S2359, u"PM"},
      {0x002A, u"Monday"},  // LOCALE_SDAYNAME1: the week starts on Monday here
      {LOCALE_SDAYNAME7, u"Sunday"},
      {LOCALE_SABBREVDAYNAME3, u"Wed"},
      {LOCALE_SMONTHNAME1, u"January"},
      {LOCALE_SMONTHNAME9, u"September"},
      {0x0043, u"December"},  // LOCALE_SMONTHNAME12
      {LOCALE_SABBREVMONTHNAME5, u"May"},
      {0x004F, u"Dec"},  // LOCALE_SABBREVMONTHNAME12
      {LOCALE_SPOSITIVESIGN, u""},  // empty: only the terminator
      {LOCALE_SNEGATIVESIGN, u"-"},
      {LOCALE_IFIRSTDAYOFWEEK, u"6"},  // Sunday
      {LOCALE_IFIRSTWEEKOFYEAR, u"0"},
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, row.type), row.text) << std::hex << row.type;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, row.type, nullptr, 0),
              static_cast<int>(std::char_traits<char16_t>::length(row.text)) + 1)
        << std::hex << row.type;
  }
}

TEST(Locale, EveryDayAndMonthHasAName) {
  for (LCTYPE type = LOCALE_SDAYNAME1; type <= LOCALE_SABBREVMONTHNAME12; ++type) {
    EXPECT_GT(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, type, nullptr, 0), 1) << std::hex << type;
  }
}

TEST(Locale, OnlyTheOneLocaleIsKnown) {
  for (LCID locale : {LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, 0x0409u}) {
    EXPECT_EQ(LocaleText(locale, LOCALE_SENGCOUNTRY), u"United States") << std::hex << locale;
  }
  for (LCID locale : {0x0407u, 0x0809u, 0x0000u, 0x007Fu, 0x10409u}) {
    WCHAR buffer[8] = u"keep";
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(locale, LOCALE_SENGCOUNTRY, buffer, 8), 0) << std::hex << locale;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << std::hex << locale;
    EXPECT_EQ(std::u16string(buffer), u"keep");
  }
}

TEST(Locale, BufferSizesFollowWindows) {
  struct Case {
    int count;
    int result;
    DWORD error;
    const char16_t* buffer;
    const char* why;
  };
  // SCOUNTRY is "United States": 13 characters and the terminator.
  // clang-format off
  const Case cases[] = {
      {0, 14, 0, u"################", "size 0 asks for the size and writes nothing"},
      {14, 14, 0, u"United States", "exactly the size needed"},
      {16, 14, 0, u"United States", "room to spare"},
      {13, 0, ERROR_INSUFFICIENT_BUFFER, u"################", "no room for the terminator: no partial text"},
      {1, 0, ERROR_INSUFFICIENT_BUFFER, u"################", "one character of room"},
  };
  // clang-format on
  for (const Case& c : cases) {
    WCHAR buffer[17] = u"################";
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, buffer, c.count), c.result) << c.why;
    EXPECT_EQ(GetLastError(), c.error) << c.why;
    EXPECT_EQ(Narrow(buffer), Narrow(c.buffer)) << c.why;
  }
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, nullptr, 14), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  WCHAR buffer[4];
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY, buffer, -1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Locale, UnknownItemsAndFlagsAreRefused) {
  for (LCTYPE type : {0x0000u, 0x0058u, 0x0FFFu, 0x2000u, 0x10000003u, 0x04000003u}) {
    WCHAR buffer[8];
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8), 0) << std::hex << type;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS) << std::hex << type;
  }
}

TEST(Locale, NoUserOverrideAndReturnNumber) {
  EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SCURRENCY | LOCALE_NOUSEROVERRIDE), u"$");
  EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_USE_CP_ACP), u".");

  struct Row {
    LCTYPE type;
    DWORD number;
  };
  // clang-format off
  const Row rows[] = {
      {LOCALE_IDEFAULTANSICODEPAGE, 1252},
      {LOCALE_ILANGUAGE, 0x0409},  // the text is hexadecimal
      {LOCALE_IDEFAULTLANGUAGE, 0x0409},
      {LOCALE_IFIRSTDAYOFWEEK, 6},
      {LOCALE_IMEASURE | LOCALE_NOUSEROVERRIDE, 1},
  };
  // clang-format on
  for (const Row& row : rows) {
    const LCTYPE type = row.type | LOCALE_RETURN_NUMBER;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0), 2) << std::hex << row.type;
    DWORD number = 0xDEADBEEF;
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, type, reinterpret_cast<LPWSTR>(&number), 2), 2);
    EXPECT_EQ(number, row.number) << std::hex << row.type;
  }
  DWORD number = 0xDEADBEEF;
  SetLastError(0);
  EXPECT_EQ(
      GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDIGITS | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&number), 1),
      0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(number, 0xDEADBEEF);
  // A text item has no number.
  SetLastError(0);
  EXPECT_EQ(
      GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SCOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&number), 2),
      0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

}  // namespace
