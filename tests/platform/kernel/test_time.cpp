#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

// Sets the clock's variables (and TZ) for one test and starts the clock
// afresh; everything is put back afterwards.
class ClockEnvironment {
 public:
  ClockEnvironment(const char* start, const char* frozen, const char* zone = nullptr) {
    Set("TARN_CLOCK", start);
    Set("TARN_CLOCK_FROZEN", frozen);
    Set("TZ", zone);
    RestartVirtualClock();
  }
  ~ClockEnvironment() {
    for (const Saved& saved : saved_) {
      if (saved.value)
        setenv(saved.name, saved.value->c_str(), 1);
      else
        unsetenv(saved.name);
    }
    RestartVirtualClock();
  }

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<Saved> saved_;
};

std::string Show(const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wDayOfWeek,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

std::string SystemNow() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  return Show(t);
}

std::string LocalNow() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return Show(t);
}

TEST(ClockStart, ParsesUtcTimesAndSeconds) {
  struct Case {
    const char* text;
    int64_t milliseconds;
  };
  // clang-format off
  const Case cases[] = {
      {"2026-01-01T12:00:00Z", 1767268800000},
      {"2026-01-01T12:00:00", 1767268800000},  // Z is optional: the time is UTC anyway
      {"2026-01-01 12:00", 1767268800000},
      {"2026-01-01", 1767225600000},
      {"1767268800", 1767268800000},
      {"0", 0},
      {"1970-01-01T00:00:00Z", 0},
      {"2000-02-29T23:59:59.123Z", 951868799123},
      {"2000-02-29T23:59:59.1239Z", 951868799123},  // finer than milliseconds is dropped
      {"1969-12-31T23:59:59.999Z", -1},
      {"1601-01-01T00:00:00Z", -11644473600000},
      {"9999-12-31T23:59:59Z", 253402300799000},
      {"253402300799", 253402300799000},
  };
  // clang-format on
  for (const Case& c : cases) {
    int64_t ms = 42;
    EXPECT_TRUE(ParseClockStart(c.text, ms)) << c.text;
    EXPECT_EQ(ms, c.milliseconds) << c.text;
  }
}

TEST(ClockStart, RefusesWhatIsNoTime) {
  for (const char* text :
       {"", "now", "2026-13-01", "2025-02-29", "2100-02-29", "2026-04-31", "2026-01-01T24:00", "2026-01-01T12:60",
        "2026-01-01T12:00:61", "2026-01-01T12:00:00+01:00", "2026-1-1", "2026-01-01T", "2026-01-01T12:00:00.",
        "1600-12-31", "12.5", "-5", " 5", "253402300800", "99999999999999999999999"}) {
    int64_t ms = 42;
    EXPECT_FALSE(ParseClockStart(text, ms)) << text;
    EXPECT_EQ(ms, 42) << text;
  }
}

TEST(VirtualClock, FrozenClockMovesOnlyWhenTheGuestWaits) {
  ClockEnvironment env("2026-01-01T12:00:00Z", "1");
  EXPECT_EQ(SystemNow(), "2026-01-01 (4) 12:00:00.000");  // a Thursday
  EXPECT_EQ(GetTickCount(), 0u);
  usleep(30000);
  EXPECT_EQ(GetTickCount(), 0u);
  EXPECT_EQ(SystemNow(), "2026-01-01 (4) 12:00:00.000");

  Sleep(1500);
  EXPECT_EQ(GetTickCount(), 1500u);
  EXPECT_EQ(SystemNow(), "2026-01-01 (4) 12:00:01.500");
  Sleep(0);
  EXPECT_EQ(GetTickCount(), 1500u);
  AdvanceVirtualClock(86400000);
  EXPECT_EQ(SystemNow(), "2026-01-02 (5) 12:00:01.500");
  EXPECT_EQ(GetTickCount(), 86401500u);
}

TEST(VirtualClock, TickCountWrapsAndTheDateGoesOn) {
  ClockEnvironment env("0", "1");
  Sleep(0xFFFFFFFF);  // INFINITE returns too, the clock moved on
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  Sleep(2);
  EXPECT_EQ(GetTickCount(), 1u);
  EXPECT_EQ(VirtualClockElapsed(), 0x100000001ull);
  EXPECT_EQ(SystemNow(), "1970-02-19 (4) 17:02:47.297");  // 2^32 + 1 ms after the start
}

TEST(VirtualClock, RunningClockFollowsRealTimeAndStaysConsistent) {
  ClockEnvironment env("2026-06-15T08:00:00Z", nullptr);
  usleep(50000);
  const DWORD before = GetTickCount();
  SYSTEMTIME t;
  GetSystemTime(&t);
  const DWORD after = GetTickCount();
  EXPECT_GE(before, 40u);
  EXPECT_LT(after, 5000u);
  // The system time is the start plus a tick count read at the same moment.
  const DWORD fromTime = (t.wMinute * 60u + t.wSecond) * 1000u + t.wMilliseconds;
  EXPECT_EQ(t.wHour, 8);
  EXPECT_GE(fromTime, before);
  EXPECT_LE(fromTime, after);
  Sleep(60000);
  EXPECT_GE(GetTickCount(), after + 60000);
}

TEST(VirtualClock, StartsAtTheCurrentTimeByDefault) {
  ClockEnvironment env(nullptr, nullptr);
  SYSTEMTIME t;
  GetSystemTime(&t);
  const time_t now = std::time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  EXPECT_EQ(t.wYear, utc.tm_year + 1900);
  EXPECT_EQ(t.wDayOfWeek, utc.tm_wday);
  EXPECT_LT(GetTickCount(), 5000u);
}

TEST(VirtualClock, AStartThatIsNoTimeIsReportedAndTheCurrentTimeUsed) {
  std::string message;
  std::optional<ClockEnvironment> env;
  message = platform_test::CaptureStderr([&] { env.emplace("next tuesday", "1"); });
  EXPECT_NE(message.find("TARN_CLOCK \"next tuesday\""), std::string::npos) << message;
  SYSTEMTIME t;
  GetSystemTime(&t);
  const time_t now = std::time(nullptr);
  struct tm utc {};
  gmtime_r(&now, &utc);
  EXPECT_EQ(t.wYear, utc.tm_year + 1900);
}

TEST(VirtualClock, DatesAcrossTheCalendar) {
  struct Case {
    const char* start;
    const char* shown;
  };
  // clang-format off
  const Case cases[] = {
      {"2024-02-29T23:59:59.999Z", "2024-02-29 (4) 23:59:59.999"},
      {"2100-03-01T00:00:00Z", "2100-03-01 (1) 00:00:00.000"},  // 2100 has no leap day
      {"2000-12-31T06:07:08Z", "2000-12-31 (0) 06:07:08.000"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31 (3) 23:59:59.999"},
      {"1601-01-01T00:00:00Z", "1601-01-01 (1) 00:00:00.000"},
      {"9999-12-31T23:59:59Z", "9999-12-31 (5) 23:59:59.000"},
      {"951782400", "2000-02-29 (2) 00:00:00.000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ClockEnvironment env(c.start, "1");
    EXPECT_EQ(SystemNow(), c.shown) << c.start;
  }
}

TEST(VirtualClock, LocalTimeIsUtcUnlessTzNamesAZone) {
  {
    ClockEnvironment env("2026-01-01T02:30:00Z", "1", nullptr);
    EXPECT_EQ(LocalNow(), SystemNow());
  }
  {
    ClockEnvironment env("2026-01-01T02:30:00Z", "1", "EST5");  // five hours behind UTC
    EXPECT_EQ(SystemNow(), "2026-01-01 (4) 02:30:00.000");
    EXPECT_EQ(LocalNow(), "2025-12-31 (3) 21:30:00.000");
  }
  {
    ClockEnvironment env("2026-07-01T12:00:00Z", "1", "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(LocalNow(), "2026-07-01 (3) 14:00:00.000");  // summer time
    for (int day = 0; day < 183; ++day) Sleep(86400000);
    EXPECT_EQ(LocalNow(), "2026-12-31 (4) 13:00:00.000");
  }
  {
    // Beyond 2038 the zone rules still answer.
    ClockEnvironment env("2040-07-01T12:00:00Z", "1", "EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(LocalNow(), "2040-07-01 (0) 08:00:00.000");
  }
}

TEST(MulDiv, RoundsAndRefusesWhatDoesNotFit) {
  struct Case {
    int number;
    int numerator;
    int denominator;
    int result;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {10, 3, 4, 8, "7.5 rounds up"},
      {-10, 3, 4, -8, "-7.5 rounds away from zero"},
      {10, 3, -4, -8, "a negative divisor"},
      {-10, -3, -4, -8, "three signs"},
      {7, 1, 3, 2, "2.33 rounds down"},
      {8, 1, 3, 3, "2.67 rounds up"},
      {1, 1, 2, 1, "one half"},
      {0x10000, 0x10000, 0x10000, 0x10000, "the product takes 64 bits"},
      {0x10000, 0x10000, 1, -1, "a result beyond 32 bits"},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, "the largest product"},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN, "the most negative numbers"},
      {INT_MIN, 1, 1, INT_MIN, "INT_MIN fits"},
      {INT_MIN, 1, -1, -1, "its negation does not"},
      {INT_MAX, 2, 2, INT_MAX, "large but exact"},
      {0, 12345, 7, 0, "zero"},
      {5, 7, 0, -1, "division by zero"},
      {0, 0, 0, -1, "division by zero of zero"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result) << c.why;
  }
}

}  // namespace
