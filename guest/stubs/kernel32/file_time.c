/* File times (100 ns units since 1601-01-01 UTC) to calendar times and
   back, their local form on the zone's bias now (as Windows converts them,
   whatever the date), and the 64-bit tick count. */
#include "common_calls.h"

#define TICKS_PER_MS 10000ull
#define MS_PER_DAY 86400000ull
#define TIME_ZONE_ID_STANDARD_VALUE 1
#define TIME_ZONE_ID_DAYLIGHT_VALUE 2

typedef struct {
  DWORD LowPart;
  LONG HighPart;
} CounterRecord;
BOOL WINAPI QueryPerformanceCounter(CounterRecord *counter);

static unsigned long long Ticks(const FileTimeRecord *time) {
  return (unsigned long long)time->dwHighDateTime << 32 | time->dwLowDateTime;
}

static void SetTicks(FileTimeRecord *time, unsigned long long ticks) {
  time->dwLowDateTime = (DWORD)ticks;
  time->dwHighDateTime = (DWORD)(ticks >> 32);
}

/* Days since 1601-01-01 of a Gregorian date, and back. */
static long long DaysOf(unsigned year, unsigned month, unsigned day) {
  long long y = (long long)year - (month <= 2);
  long long era = y / 400;
  unsigned yoe = (unsigned)(y - era * 400);
  unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 584694;
}

static void DateOf(long long days, SYSTEMTIME *t) {
  long long z = days + 584694;
  long long era = z / 146097;
  unsigned doe = (unsigned)(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned month = mp < 10 ? mp + 3 : mp - 9;
  t->wDay = (WORD)(doy - (153 * mp + 2) / 5 + 1);
  t->wMonth = (WORD)month;
  t->wYear = (WORD)(yoe + era * 400 + (month <= 2));
  t->wDayOfWeek = (WORD)((days + 1) % 7); /* 1601-01-01 was a Monday */
}

static const BYTE MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

static BOOL IsLeap(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

/* Times from the high bit up are not file times. */
BOOL WINAPI FileTimeToSystemTime(const FileTimeRecord *file, SYSTEMTIME *system) {
  if (file == NULL || system == NULL || (file->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  unsigned long long ms = Ticks(file) / TICKS_PER_MS;
  unsigned long long days = ms / MS_PER_DAY;
  unsigned long long ofDay = ms - days * MS_PER_DAY;
  DateOf((long long)days, system);
  system->wHour = (WORD)(ofDay / 3600000);
  system->wMinute = (WORD)(ofDay / 60000 % 60);
  system->wSecond = (WORD)(ofDay / 1000 % 60);
  system->wMilliseconds = (WORD)(ofDay % 1000);
  return TRUE;
}

/* wDayOfWeek is not read; every other field must be in range. */
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME *system, FileTimeRecord *file) {
  if (system == NULL || file == NULL || system->wYear < 1601 || system->wYear > 30827 || system->wMonth < 1 ||
      system->wMonth > 12 || system->wDay < 1 ||
      system->wDay > MonthDays[system->wMonth - 1] + (system->wMonth == 2 && IsLeap(system->wYear)) ||
      system->wHour > 23 || system->wMinute > 59 || system->wSecond > 59 || system->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  unsigned long long ms = (unsigned long long)DaysOf(system->wYear, system->wMonth, system->wDay) * MS_PER_DAY +
                          system->wHour * 3600000ull + system->wMinute * 60000ull + system->wSecond * 1000ull +
                          system->wMilliseconds;
  SetTicks(file, ms * TICKS_PER_MS);
  return TRUE;
}

/* Minutes: UTC = local + bias. */
static LONG BiasNow(void) {
  TimeZoneRecord zone;
  DWORD id = GetTimeZoneInformation(&zone);
  if (id == TIME_ZONE_ID_DAYLIGHT_VALUE) return zone.Bias + zone.DaylightBias;
  if (id == TIME_ZONE_ID_STANDARD_VALUE) return zone.Bias + zone.StandardBias;
  return zone.Bias;
}

static BOOL Shift(const FileTimeRecord *from, FileTimeRecord *to, long long minutes) {
  if (from == NULL || to == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  SetTicks(to, Ticks(from) + (unsigned long long)(minutes * 60 * 10000000ll));
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FileTimeRecord *utc, FileTimeRecord *local) {
  return Shift(utc, local, -(long long)BiasNow());
}

BOOL WINAPI LocalFileTimeToFileTime(const FileTimeRecord *local, FileTimeRecord *utc) {
  return Shift(local, utc, BiasNow());
}

LONG WINAPI CompareFileTime(const FileTimeRecord *a, const FileTimeRecord *b) {
  unsigned long long x = Ticks(a), y = Ticks(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

/* The performance counter counts the same milliseconds without wrapping. */
unsigned long long WINAPI GetTickCount64(void) {
  CounterRecord counter;
  QueryPerformanceCounter(&counter);
  return (unsigned long long)(DWORD)counter.HighPart << 32 | counter.LowPart;
}
