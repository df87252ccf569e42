// GetTimeZoneInformation for the zone of GetLocalTime: the offsets of the
// virtual clock's current year, and the days the zone changes between
// them, found by asking the host's zone rules day by day.
#include <time.h>

#include <cstdlib>

#include "platform/kernel/calendar.h"
#include "platform/kernel/time_zone.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

namespace {

constexpr int64_t MinuteMs = 60000;
constexpr int64_t DayMs = 86400000;

void ZoneName(int64_t utc, WCHAR (&name)[32]) {
  const char* zone = std::getenv("TZ");
  const char* text = "UTC";
  struct tm local {};
  const time_t seconds = static_cast<time_t>(FloorDiv(utc, 1000));
  if (zone != nullptr && zone[0] != 0 && localtime_r(&seconds, &local) != nullptr && local.tm_zone != nullptr) {
    text = local.tm_zone;
  }
  size_t i = 0;
  for (; text[i] != 0 && i < 31; ++i) name[i] = static_cast<unsigned char>(text[i]);
  name[i] = 0;
}

// The first minute at or after `from` whose offset differs from the one at
// `from`, given that the offset at `to` differs.
int64_t FindChange(int64_t from, int64_t to) {
  const int64_t before = LocalOffsetAt(from);
  while (to - from > MinuteMs) {
    const int64_t middle = from + FloorDiv((to - from) / MinuteMs, 2) * MinuteMs;
    if (LocalOffsetAt(middle) == before)
      from = middle;
    else
      to = middle;
  }
  return to;
}

// The change at `utc` as Windows' rule: local time on the old offset, on
// the n-th (5: last) weekday of the month.
SYSTEMTIME ChangeRule(int64_t utc) {
  const int64_t local = utc + LocalOffsetAt(utc - MinuteMs);
  const int64_t days = FloorDiv(local, DayMs);
  const CivilDate date = CivilFromDays(days);
  const int64_t ofDay = local - days * DayMs;
  const unsigned monthDays =
      static_cast<unsigned>(DaysFromCivil({date.year + (date.month == 12), date.month % 12 + 1, 1}) -
                            DaysFromCivil({date.year, date.month, 1}));
  SYSTEMTIME rule{};
  rule.wMonth = static_cast<WORD>(date.month);
  rule.wDayOfWeek = static_cast<WORD>((days + 4) - FloorDiv(days + 4, 7) * 7);
  rule.wDay = static_cast<WORD>(date.day + 7 > monthDays ? 5 : (date.day - 1) / 7 + 1);
  rule.wHour = static_cast<WORD>(ofDay / 3600000);
  rule.wMinute = static_cast<WORD>(ofDay / MinuteMs % 60);
  return rule;
}

}  // namespace

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone) {
  if (zone == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  *zone = TIME_ZONE_INFORMATION{};
  const int64_t now = VirtualClockNow();
  const int64_t nowOffset = LocalOffsetAt(now);
  const CivilDate today = CivilFromDays(FloorDiv(now + nowOffset, DayMs));
  const int64_t yearStart = DaysFromCivil({today.year, 1, 1}) * DayMs;
  const int64_t yearEnd = DaysFromCivil({today.year + 1, 1, 1}) * DayMs;

  int64_t changes[2] = {0, 0};
  int found = 0;
  for (int64_t day = yearStart; day < yearEnd && found < 2; day += DayMs) {
    if (LocalOffsetAt(day) != LocalOffsetAt(day + DayMs)) changes[found++] = FindChange(day, day + DayMs);
  }
  if (found < 2) {
    zone->Bias = static_cast<LONG>(-nowOffset / MinuteMs);
    ZoneName(now, zone->StandardName);
    ZoneName(now, zone->DaylightName);
    return TIME_ZONE_ID_UNKNOWN;
  }
  // Standard time is the smaller offset; daylight time is the other.
  const int64_t a = LocalOffsetAt(changes[0]);
  const int64_t b = LocalOffsetAt(changes[1]);
  const int64_t standardOffset = a < b ? a : b;
  const int64_t daylightStart = a < b ? changes[1] : changes[0];
  const int64_t standardStart = a < b ? changes[0] : changes[1];
  zone->Bias = static_cast<LONG>(-standardOffset / MinuteMs);
  zone->StandardBias = 0;
  zone->DaylightBias = static_cast<LONG>(-((a < b ? b : a) - standardOffset) / MinuteMs);
  zone->StandardDate = ChangeRule(standardStart);
  zone->DaylightDate = ChangeRule(daylightStart);
  ZoneName(standardStart, zone->StandardName);
  ZoneName(daylightStart, zone->DaylightName);
  return nowOffset == standardOffset ? TIME_ZONE_ID_STANDARD : TIME_ZONE_ID_DAYLIGHT;
}
