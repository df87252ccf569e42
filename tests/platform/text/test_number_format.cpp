#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

std::u16string Number(const char16_t* value, const NUMBERFMTW* format = nullptr) {
  WCHAR out[64];
  const int n = GetNumberFormatW(LOCALE_USER_DEFAULT, 0, value, format, out, 64);
  return n > 0 ? std::u16string(out, static_cast<size_t>(n - 1)) : u"<failed>";
}

struct NumberCase {
  const char16_t* value;
  const char16_t* expected;
  const char* why;
};

// clang-format off
const NumberCase LocaleCases[] = {
    {u"1234567.891", u"1,234,567.89", "two digits, groups of three"},
    {u"-1234.5", u"-1,234.50", "the locale's negative form"},
    {u"0.125", u"0.13", "half rounds away from zero"},
    {u"-0.125", u"-0.13", "on both sides"},
    {u"999.995", u"1,000.00", "a carry through every digit"},
    {u".5", u"0.50", "a leading zero"},
    {u"-0.001", u"0.00", "no sign on a zero"},
    {u"42", u"42.00", "no point given"},
};
// clang-format on

TEST(NumberFormat, TheUserLocalesForm) {
  for (const NumberCase& row : LocaleCases) EXPECT_EQ(Number(row.value), row.expected) << row.why;
}

TEST(NumberFormat, AFormatOfTheProgramsOwn) {
  WCHAR comma[] = u",", dot[] = u".", blank[] = u" ";
  NUMBERFMTW european{3, 0, 3, comma, dot, 0};
  EXPECT_EQ(Number(u"-1234567.5", &european), u"(1.234.567,500)");
  EXPECT_EQ(Number(u"0.25", &european), u",250") << "no leading zero";
  NUMBERFMTW indian{0, 1, 32, dot, comma, 3};
  EXPECT_EQ(Number(u"123456789", &indian), u"12,34,56,789");
  EXPECT_EQ(Number(u"-7", &indian), u"7-");
  NUMBERFMTW once{1, 1, 30, dot, blank, 4};
  EXPECT_EQ(Number(u"-1234567", &once), u"1234 567.0 -") << "30: one group of three, then none";
  NUMBERFMTW none{0, 1, 0, dot, comma, 2};
  EXPECT_EQ(Number(u"-1234567", &none), u"- 1234567");
}

TEST(NumberFormat, RefusesWhatIsNotANumber) {
  for (const char16_t* bad : {u"", u"-", u"1e5", u"1.2.3", u" 1", u"+1"}) {
    SetLastError(0);
    EXPECT_EQ(Number(bad), u"<failed>");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  WCHAR small[3];
  EXPECT_EQ(GetNumberFormatW(LOCALE_USER_DEFAULT, 0, u"1234", nullptr, nullptr, 0), 9) << "1,234.00";
  EXPECT_EQ(GetNumberFormatW(LOCALE_USER_DEFAULT, 0, u"1234", nullptr, small, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
