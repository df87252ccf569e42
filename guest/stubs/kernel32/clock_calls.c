/* The clock calls of the C runtime and of timing code, on the system's
   virtual clock, which counts milliseconds: the performance counter runs at
   1000 per second (a frequency Windows allows), and file times are the
   system time in 100 ns units since 1601. */
#include "kernel32_internal.h"

typedef struct {
  DWORD LowPart;
  LONG HighPart;
} LargeInteger;

typedef struct {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FileTime;

/* The tick count wraps at 2^32 ms; the counter must not, so the wraps it
   has seen are counted. Calls come more often than every 49 days. */
static DWORD LastTick;
static DWORD Wraps;

BOOL WINAPI QueryPerformanceCounter(LargeInteger *counter) {
  DWORD tick = GetTickCount();
  if (tick < LastTick) ++Wraps;
  LastTick = tick;
  counter->LowPart = tick;
  counter->HighPart = (LONG)Wraps;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LargeInteger *frequency) {
  frequency->LowPart = 1000;
  frequency->HighPart = 0;
  return TRUE;
}

/* Days from 1601-01-01 to a date of the Gregorian calendar. */
static long long DaysSince1601(unsigned year, unsigned month, unsigned day) {
  long long y = (long long)year - (month <= 2);
  long long era = y / 400;
  unsigned yoe = (unsigned)(y - era * 400);
  unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 584694; /* the count of days at 1601-01-01 */
}

void WINAPI GetSystemTimeAsFileTime(FileTime *time) {
  SYSTEMTIME t;
  GetSystemTime(&t);
  long long ms = DaysSince1601(t.wYear, t.wMonth, t.wDay) * 86400000ll + t.wHour * 3600000ll + t.wMinute * 60000ll +
                 t.wSecond * 1000ll + t.wMilliseconds;
  unsigned long long ticks = (unsigned long long)ms * 10000ull;
  time->dwLowDateTime = (DWORD)ticks;
  time->dwHighDateTime = (DWORD)(ticks >> 32);
}
