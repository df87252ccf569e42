// GetSystemTime, GetLocalTime, GetTickCount and Sleep on the virtual clock.
#include <time.h>

#include <cstdlib>

#include "platform/kernel/calendar.h"
#include "platform/kernel/event_timers.h"
#include "platform/kernel/time_zone.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

namespace {

constexpr int64_t MillisecondsPerDay = 86400000;

void ToSystemTime(int64_t milliseconds, SYSTEMTIME* time) {
  const int64_t days = FloorDiv(milliseconds, MillisecondsPerDay);
  const int64_t ofDay = milliseconds - days * MillisecondsPerDay;
  const CivilDate date = CivilFromDays(days);
  time->wYear = static_cast<WORD>(date.year);
  time->wMonth = static_cast<WORD>(date.month);
  const int64_t sinceSunday = days + 4;  // 1970-01-01 was a Thursday
  time->wDayOfWeek = static_cast<WORD>(sinceSunday - FloorDiv(sinceSunday, 7) * 7);
  time->wDay = static_cast<WORD>(date.day);
  time->wHour = static_cast<WORD>(ofDay / 3600000);
  time->wMinute = static_cast<WORD>(ofDay / 60000 % 60);
  time->wSecond = static_cast<WORD>(ofDay / 1000 % 60);
  time->wMilliseconds = static_cast<WORD>(ofDay % 1000);
}

}  // namespace

// The zone's offset from UTC at `utc`, in milliseconds: 0 unless TZ is set.
int64_t LocalOffsetAt(int64_t utc) {
  const char* zone = std::getenv("TZ");
  if (zone == nullptr || zone[0] == 0) return 0;
  tzset();  // TZ may have changed since the last call
  const time_t seconds = static_cast<time_t>(FloorDiv(utc, 1000));
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

void GetSystemTime(SYSTEMTIME* time) {
  if (time != nullptr) ToSystemTime(VirtualClockNow(), time);
}

void GetLocalTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  const int64_t utc = VirtualClockNow();
  ToSystemTime(utc + LocalOffsetAt(utc), time);
}

DWORD GetTickCount() { return static_cast<DWORD>(VirtualClockElapsed()); }

// Timer events due during the wait run at their time, as their thread would.
void Sleep(DWORD milliseconds) { WaitRunningTimeEvents(milliseconds); }
