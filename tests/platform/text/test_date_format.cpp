#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

// Thursday 29 February 2024, 13:05:09.250.
constexpr SYSTEMTIME LeapDay{2024, 2, 0, 29, 13, 5, 9, 250};
constexpr SYSTEMTIME Morning{2026, 1, 0, 5, 0, 7, 3, 0};

std::u16string Date(DWORD flags, const char16_t* picture, const SYSTEMTIME& date = LeapDay) {
  WCHAR out[80];
  const int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &date, picture, out, 80);
  return n > 0 ? std::u16string(out, static_cast<size_t>(n - 1)) : u"<failed>";
}

std::u16string Time(DWORD flags, const char16_t* picture, const SYSTEMTIME& time = LeapDay) {
  WCHAR out[80];
  const int n = GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &time, picture, out, 80);
  return n > 0 ? std::u16string(out, static_cast<size_t>(n - 1)) : u"<failed>";
}

struct PictureCase {
  DWORD flags;
  const char16_t* picture;
  const SYSTEMTIME* when;
  const char16_t* expected;
};

// clang-format off
const PictureCase Dates[] = {
    {DATE_SHORTDATE, nullptr, &LeapDay, u"2/29/2024"},                      // M/d/yyyy
    {DATE_LONGDATE, nullptr, &LeapDay, u"Thursday, February 29, 2024"},     // dddd, MMMM dd, yyyy
    {DATE_LONGDATE, nullptr, &Morning, u"Monday, January 05, 2026"},
    {DATE_YEARMONTH, nullptr, &LeapDay, u"February 2024"},
    {0, u"dd/MM/yyyy", &Morning, u"05/01/2026"},
    {0, u"d-M-yy ddd MMM", &Morning, u"5-1-26 Mon Jan"},
    {0, u"'Day' d 'of' MMMM, ''yy", &LeapDay, u"Day 29 of February, '24"},  // quoted text, '' for a quote
    {0, u"yyyyy g", &LeapDay, u"2024 A.D."},
};
const PictureCase Times[] = {
    {0, nullptr, &LeapDay, u"1:05:09 PM"},                       // h:mm:ss tt
    {0, nullptr, &Morning, u"12:07:03 AM"},                      // hour 0 is 12 on a 12-hour clock
    {TIME_NOSECONDS, nullptr, &LeapDay, u"1:05 PM"},
    {TIME_NOMINUTESORSECONDS, nullptr, &LeapDay, u"1 PM"},
    {TIME_NOTIMEMARKER, nullptr, &LeapDay, u"1:05:09"},
    {TIME_FORCE24HOURFORMAT, nullptr, &LeapDay, u"13:05:09"},
    {0, u"hh':'mm tt", &LeapDay, u"01:05 PM"},
    {0, u"HH:mm:ss t", &Morning, u"00:07:03 A"},
};
// clang-format on

TEST(DateFormat, PicturesAndTheLocaleFormats) {
  for (const PictureCase& row : Dates) EXPECT_EQ(Date(row.flags, row.picture, *row.when), row.expected);
}

TEST(TimeFormat, PicturesFlagsAndTheLocaleFormat) {
  for (const PictureCase& row : Times) EXPECT_EQ(Time(row.flags, row.picture, *row.when), row.expected);
}

TEST(DateFormat, SizesAndRefusals) {
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &LeapDay, nullptr, nullptr, 0), 10);
  WCHAR small[4];
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &LeapDay, nullptr, small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &LeapDay, u"yyyy", small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS) << "a picture and a format flag";
  const SYSTEMTIME notADay{2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &notADay, u"d", small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  const SYSTEMTIME notAnHour{2024, 1, 0, 1, 24, 0, 0, 0};
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &notAnHour, nullptr, small, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
