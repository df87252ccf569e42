/* Writes its settings over and over, each time closing the key, which
   writes the registry file: a test kills it somewhere in the middle. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  for (DWORD i = 1;; ++i) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tarn Tests\\Loop", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                        NULL) != ERROR_SUCCESS)
      return 3;
    char name[16];
    sprintf(name, "v%lu", i % 50);
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)"the same text each time", 24);
    RegSetValueExA(key, "Counter", 0, REG_DWORD, (const BYTE *)&i, sizeof i);
    RegCloseKey(key);
    if (i == 1) {
      printf("looping\n");
      fflush(stdout);
    }
  }
}
