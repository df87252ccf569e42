/* text.exe: code-page conversion of Windows-1252 text above 0x7F, locale
   items, character types, and the clock read three ways. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void PrintWide(const char *what, int result, const WCHAR *wide, int count) {
  printf("%s: %d [", what, result);
  for (int i = 0; i < count; ++i) printf(i == 0 ? "%04X" : " %04X", wide[i]);
  printf("]\n");
}

static void PrintBytes(const char *what, int result, const char *bytes, int count) {
  printf("%s: %d [", what, result);
  for (int i = 0; i < count; ++i) printf(i == 0 ? "%02X" : " %02X", (unsigned char)bytes[i]);
  printf("]\n");
}

static void Conversions(void) {
  static const char Ansi[] = "A\x80\xE9\x9F\xFF";
  WCHAR wide[16];
  char back[16];
  int n = MultiByteToWideChar(CP_ACP, 0, Ansi, -1, wide, 16);
  PrintWide("1252 to wide", n, wide, n);
  printf("size asked: %d\n", MultiByteToWideChar(CP_ACP, 0, Ansi, -1, NULL, 0));
  int small = MultiByteToWideChar(CP_ACP, 0, Ansi, -1, wide, 3);
  printf("into 3: %d, error %lu\n", small, GetLastError());
  n = WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 16, NULL, NULL);
  PrintBytes("wide to 1252", n, back, n);

  static const WCHAR Outside[] = {'x', 0x0100, 0x20AC, 0};
  BOOL usedDefault = FALSE;
  n = WideCharToMultiByte(CP_ACP, 0, Outside, -1, back, 16, NULL, &usedDefault);
  PrintBytes("outside 1252", n, back, n);
  printf("default used: %d\n", usedDefault);
  n = MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xE2\x82\xAC", -1, wide, 16);
  PrintWide("UTF-8 to wide", n, wide, n);
}

static void Locale(void) {
  char narrow[32];
  WCHAR wide[32];
  printf("LCID: 0x%04lX\n", GetUserDefaultLCID());
  const LCTYPE items[] = {LOCALE_SENGLANGUAGE, LOCALE_SENGCOUNTRY, LOCALE_SDECIMAL, LOCALE_STHOUSAND,
                          LOCALE_SSHORTDATE,   LOCALE_SMONTHNAME1, LOCALE_SDAYNAME7};
  for (unsigned i = 0; i < sizeof items / sizeof items[0]; ++i) {
    int a = GetLocaleInfoA(LOCALE_USER_DEFAULT, items[i], narrow, sizeof narrow);
    int w = GetLocaleInfoW(LOCALE_USER_DEFAULT, items[i], wide, 32);
    printf("item 0x%04lX: A %d [%s], W %d [%S]\n", items[i], a, a ? narrow : "", w, w ? wide : L"");
  }
  printf("size of SENGLANGUAGE: %d\n", GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, NULL, 0));
  memset(narrow, '#', sizeof narrow);
  int tooSmall = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, narrow, 4);
  printf("into 4: %d, error %lu, buffer %s\n", tooSmall, GetLastError(), narrow[0] == '#' ? "untouched" : "written");
  DWORD number = 0;
  int size = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, (LPSTR)&number,
                            sizeof number);
  printf("code page as a number: %d bytes, %lu\n", size, number);
}

static void CharacterTypes(void) {
  static const WCHAR Text[] = {'A', 'z', '7', ' ', 0x00E9, '!', 0};
  WORD types[8];
  BOOL ok = GetStringTypeW(CT_CTYPE1, Text, 6, types);
  printf("CT_CTYPE1 %d:", ok);
  for (int i = 0; i < 6; ++i) printf(" %03X", types[i]);
  printf("\n");
}

static void PrintTime(const char *what, const SYSTEMTIME *t) {
  printf("%s: %04u-%02u-%02u %02u:%02u:%02u.%03u, day of week %u\n", what, t->wYear, t->wMonth, t->wDay, t->wHour,
         t->wMinute, t->wSecond, t->wMilliseconds, t->wDayOfWeek);
}

static void Clock(void) {
  SYSTEMTIME system, local;
  DWORD before = GetTickCount();
  GetSystemTime(&system);
  GetLocalTime(&local);
  DWORD after = GetTickCount();
  PrintTime("system time", &system);
  PrintTime("local time", &local);
  printf("tick count: %lu then %lu\n", before, after);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  Conversions();
  Locale();
  CharacterTypes();
  Clock();
  return 0;
}
