/* Reads what loop.c wrote before it was killed: every value it had closed
   the key on is whole. Then writes once more. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(void) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarn Tests\\Loop", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    printf("no Loop key\n");
    return 3;
  }
  DWORD counter = 0, size = sizeof counter;
  RegQueryValueExA(key, "Counter", NULL, NULL, (BYTE *)&counter, &size);
  DWORD whole = 0, expected = counter < 50 ? counter : 50;
  for (DWORD i = 0; i < 50; ++i) {
    char name[16], text[64];
    sprintf(name, "v%lu", i);
    size = sizeof text;
    if (RegQueryValueExA(key, name, NULL, NULL, (BYTE *)text, &size) == ERROR_SUCCESS && size == 24 &&
        strcmp(text, "the same text each time") == 0)
      ++whole;
  }
  printf("counter above 1: %s, values whole: %s\n", counter > 1 ? "yes" : "no", whole == expected ? "yes" : "no");
  ++counter;
  RegSetValueExA(key, "Counter", 0, REG_DWORD, (const BYTE *)&counter, sizeof counter);
  RegCloseKey(key);
  return 0;
}
