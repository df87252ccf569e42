/* Environment variables as programs use them: set, read back in any case,
   expanded in text, deleted; a buffer too small asks for the size. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(void) {
  char text[64];
  SetLastError(0);
  DWORD n = GetEnvironmentVariableA("TARN_NOT_SET", text, sizeof text);
  printf("unset: %lu, error %lu\n", n, GetLastError());
  printf("set: %d\n", SetEnvironmentVariableA("AppHome", "C:\\Apps\\Notes"));
  n = GetEnvironmentVariableA("APPHOME", text, sizeof text);
  printf("read: \"%s\" (%lu)\n", text, n);
  printf("too small: %lu\n", GetEnvironmentVariableA("apphome", text, 4));
  n = ExpandEnvironmentStringsA("%AppHome%\\notes.ini and %UNKNOWN% and 100%", text, sizeof text);
  printf("expanded: \"%s\" (%lu)\n", text, n);
  printf("size asked: %lu\n", ExpandEnvironmentStringsA("%AppHome%", NULL, 0));
  WCHAR wide[32];
  SetEnvironmentVariableW(L"Wide", L"w\x00e9");
  n = GetEnvironmentVariableW(L"WIDE", wide, 32);
  printf("wide: %lu, %04x\n", n, wide[1]);
  SetLastError(0);
  BOOL refused = SetEnvironmentVariableA("A=B", "x");
  printf("bad name: %d, error %lu\n", refused, GetLastError());
  /* The block lists what was set, each "NAME=VALUE" ending in a zero. */
  LPCH block = GetEnvironmentStringsA();
  printf("block:");
  for (LPCH entry = block; *entry != 0; entry += strlen(entry) + 1) printf(" [%s]", entry);
  printf(", freed %d\n", FreeEnvironmentStringsA(block));
  SetEnvironmentVariableA("AppHome", NULL);
  printf("deleted: %lu\n", GetEnvironmentVariableA("AppHome", text, sizeof text));
  SetEnvironmentVariableW(L"Wide", NULL);
  LPWCH empty = GetEnvironmentStringsW();
  printf("empty block: %d %d, freed %d\n", empty[0], empty[1], FreeEnvironmentStringsW(empty));
  return 0;
}
