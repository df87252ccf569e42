/* Time as programs show and store it: file times to calendar times and
   back, local file times, the time zone, dates, times and numbers as text
   in the user's formats and in forms of the program's own. */
#include <stdio.h>
#include <windows.h>

static void PrintTime(const char *what, const SYSTEMTIME *t) {
  printf("%s: %04u-%02u-%02u %02u:%02u:%02u.%03u day %u\n", what, t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute,
         t->wSecond, t->wMilliseconds, t->wDayOfWeek);
}

int main(void) {
  SYSTEMTIME t = {2024, 2, 0, 29, 13, 5, 9, 250};
  FILETIME file, local, back;
  SystemTimeToFileTime(&t, &file);
  printf("file time of 2024-02-29 13:05:09.250: %08lx%08lx\n", file.dwHighDateTime, file.dwLowDateTime);
  SYSTEMTIME round;
  FileTimeToSystemTime(&file, &round);
  PrintTime("back", &round);
  FILETIME zero = {0, 0};
  FileTimeToSystemTime(&zero, &round);
  PrintTime("file time 0", &round);
  SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
  SetLastError(0);
  BOOL converted = SystemTimeToFileTime(&bad, &back);
  printf("2023-02-29: %d, error %lu\n", converted, GetLastError());
  FILETIME high = {0, 0x80000000u};
  printf("high bit: %d\n", FileTimeToSystemTime(&high, &round));

  TIME_ZONE_INFORMATION zone;
  DWORD id = GetTimeZoneInformation(&zone);
  printf("zone: id %lu bias %ld daylight bias %ld, daylight from month %u week %u day %u %02u:%02u,"
         " standard from month %u week %u day %u %02u:%02u\n",
         id, zone.Bias, zone.DaylightBias, zone.DaylightDate.wMonth, zone.DaylightDate.wDay,
         zone.DaylightDate.wDayOfWeek, zone.DaylightDate.wHour, zone.DaylightDate.wMinute, zone.StandardDate.wMonth,
         zone.StandardDate.wDay, zone.StandardDate.wDayOfWeek, zone.StandardDate.wHour, zone.StandardDate.wMinute);
  FileTimeToLocalFileTime(&file, &local);
  FileTimeToSystemTime(&local, &round);
  PrintTime("local", &round);
  LocalFileTimeToFileTime(&local, &back);
  printf("round trip: %ld, earlier %ld, later %ld\n", CompareFileTime(&back, &file), CompareFileTime(&zero, &file),
         CompareFileTime(&file, &zero));

  char text[64];
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, NULL, text, sizeof text);
  printf("short date: %s\n", text);
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, NULL, text, sizeof text);
  printf("long date: %s\n", text);
  GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, "dd/MM/yyyy ddd MMM yy 'day' d", text, sizeof text);
  printf("picture: %s\n", text);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, NULL, text, sizeof text);
  printf("time: %s\n", text);
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, NULL, text, sizeof text);
  printf("no seconds: %s\n", text);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, "hh':'mm tt", text, sizeof text);
  printf("picture: %s\n", text);
  GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &t, NULL, text, sizeof text);
  printf("24 hours: %s\n", text);
  printf("size asked: %d\n", GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, NULL, NULL, 0));
  SetLastError(0);
  int refused = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, "yyyy", text, sizeof text);
  printf("format and flag: %d, error %lu\n", refused, GetLastError());
  GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "-1234567.891", NULL, text, sizeof text);
  printf("number: %s\n", text);
  NUMBERFMTA european = {1, 0, 3, ",", ".", 0};
  GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "-0.25", &european, text, sizeof text);
  printf("number of its own form: %s\n", text);
  ULONGLONG ticks = GetTickCount64();
  Sleep(1500);
  printf("tick count 64 moved by %llu\n", GetTickCount64() - ticks);
  return 0;
}
