/* fixed.exe: the services that answer without a host call, and the
   "Options" query, one line each. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef DWORD(__stdcall *RawService)(DWORD, DWORD, DWORD, DWORD);

#define RAW(number) DWORD __stdcall Raw##number(DWORD, DWORD, DWORD, DWORD);
RAW(15)
RAW(24) RAW(26) RAW(28) RAW(30) RAW(32) RAW(37) RAW(38) RAW(39) RAW(40) RAW(43) RAW(49) RAW(52) RAW(53) RAW(57) RAW(58)
    RAW(59) RAW(72) RAW(73) RAW(77) RAW(78) RAW(79) RAW(0x1001F) RAW(0x10031) RAW(0x10032) RAW(0x10033) RAW(0x10034)
        RAW(0x10035) RAW(0x10036) RAW(0x10037) RAW(0x1003A)
#undef RAW

            typedef struct {
  const char *number;
  RawService call;
} RawRow;

#define ROW(number) {#number, Raw##number},
// clang-format off
static const RawRow Rows[] = {
    ROW(15) ROW(24) ROW(26) ROW(28) ROW(30) ROW(32) ROW(37) ROW(38) ROW(39) ROW(40) ROW(43) ROW(49) ROW(52)
    ROW(53) ROW(57) ROW(58) ROW(59) ROW(72) ROW(73) ROW(77) ROW(78) ROW(79) ROW(0x1001F) ROW(0x10031)
    ROW(0x10032) ROW(0x10033) ROW(0x10035) ROW(0x10036) ROW(0x10037) ROW(0x1003A)
};
// clang-format on
#undef ROW

static void Options(const WCHAR *name) {
  WCHAR value[16];
  memset(value, 0, sizeof value);
  value[0] = '-';
  DWORD found = Raw0x10034(0x11111111, (DWORD)name, 0x22222222, (DWORD)value);
  printf("options query [%S]: %lu [%S]\n", name, found, value);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  for (unsigned i = 0; i < sizeof Rows / sizeof Rows[0]; ++i)
    printf("%s = 0x%08lX\n", Rows[i].number, Rows[i].call(1, 2, 3, 4));

  printf("SetErrorMode = 0x%X\n", SetErrorMode(SEM_FAILCRITICALERRORS));
  printf("GetCurrentProcess = %p, GetCurrentThread = %p\n", GetCurrentProcess(), GetCurrentThread());
  printf("IsDebuggerPresent = %d\n", IsDebuggerPresent());
  LPSTR narrowLine = GetCommandLineA();
  LPWSTR wideLine = GetCommandLineW();
  LPWSTR environment = GetEnvironmentStringsW();
  printf("command line [%s] [%S], environment [%S] %s\n", narrowLine, wideLine, environment,
         (void *)environment != (void *)narrowLine ? "apart" : "shared");
  printf("FreeEnvironmentStringsW = %d\n", FreeEnvironmentStringsW(environment));

  STARTUPINFOA startup;
  memset(&startup, 0xCC, sizeof startup);
  GetStartupInfoA(&startup);
  unsigned others = 0;
  for (unsigned i = 0; i < sizeof startup; ++i)
    if (i != 44 && i != 48 && ((unsigned char *)&startup)[i] != 0) ++others;
  printf("startup: cb %lu, flags %lu, show %u, other bytes set %u\n", startup.cb, startup.dwFlags, startup.wShowWindow,
         others);

  Options(L"Options");
  Options(L"options");
  Options(L"Options ");
  return 0;
}
