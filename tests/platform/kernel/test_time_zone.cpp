#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

namespace {

struct ZoneCase {
  const char* tz;     // null: unset
  const char* clock;  // TARN_CLOCK
  DWORD id;
  LONG bias;
  LONG daylightBias;
  WORD daylightMonth, daylightWeek, daylightHour;
  WORD standardMonth, standardWeek, standardHour;
  const char* why;
};

// clang-format off
const ZoneCase Zones[] = {
    {nullptr, "2026-07-01T12:00Z", TIME_ZONE_ID_UNKNOWN, 0, 0, 0, 0, 0, 0, 0, 0, "no TZ: UTC, no changes"},
    {"Europe/Berlin", "2026-07-01T12:00Z", TIME_ZONE_ID_DAYLIGHT, -60, -60, 3, 5, 2, 10, 5, 3, "summer in Berlin"},
    {"Europe/Berlin", "2026-01-15T12:00Z", TIME_ZONE_ID_STANDARD, -60, -60, 3, 5, 2, 10, 5, 3, "winter in Berlin"},
    {"America/New_York", "2026-07-01T12:00Z", TIME_ZONE_ID_DAYLIGHT, 300, -60, 3, 2, 2, 11, 1, 2,
     "the second Sunday of March, the first of November"},
    {"Australia/Sydney", "2026-07-01T12:00Z", TIME_ZONE_ID_STANDARD, -600, -60, 10, 1, 2, 4, 1, 3,
     "summer time across the new year"},
    {"Asia/Tokyo", "2026-07-01T12:00Z", TIME_ZONE_ID_UNKNOWN, -540, 0, 0, 0, 0, 0, 0, 0, "no changes"},
};
// clang-format on

TEST(TimeZone, RulesOfTheClocksYearFromTheHostsZone) {
  for (const ZoneCase& row : Zones) {
    SCOPED_TRACE(row.why);
    if (row.tz == nullptr)
      unsetenv("TZ");
    else
      setenv("TZ", row.tz, 1);
    setenv("TARN_CLOCK", row.clock, 1);
    setenv("TARN_CLOCK_FROZEN", "1", 1);
    RestartVirtualClock();
    TIME_ZONE_INFORMATION zone;
    EXPECT_EQ(GetTimeZoneInformation(&zone), row.id);
    EXPECT_EQ(zone.Bias, row.bias);
    EXPECT_EQ(zone.DaylightBias, row.daylightBias);
    EXPECT_EQ(zone.StandardBias, 0);
    EXPECT_EQ(zone.DaylightDate.wMonth, row.daylightMonth);
    EXPECT_EQ(zone.DaylightDate.wDay, row.daylightWeek);
    EXPECT_EQ(zone.DaylightDate.wHour, row.daylightHour);
    EXPECT_EQ(zone.StandardDate.wMonth, row.standardMonth);
    EXPECT_EQ(zone.StandardDate.wDay, row.standardWeek);
    EXPECT_EQ(zone.StandardDate.wHour, row.standardHour);
    if (row.daylightMonth != 0) {
      EXPECT_EQ(zone.DaylightDate.wDayOfWeek, 0) << "Sunday";
    }
  }
  unsetenv("TZ");
  unsetenv("TARN_CLOCK");
  unsetenv("TARN_CLOCK_FROZEN");
  RestartVirtualClock();
}

TEST(FileType, DiskFilesAndBadHandles) {
  SetLastError(0);
  EXPECT_EQ(GetFileType(reinterpret_cast<HANDLE>(0x1234)), FILE_TYPE_UNKNOWN);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  char name[] = "/tmp/tarn-file-type-XXXXXX";
  close(mkstemp(name));
  std::u16string path(name, name + sizeof name - 1);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileType(file), FILE_TYPE_DISK);
  CloseHandle(file);
  unlink(name);
}

}  // namespace
