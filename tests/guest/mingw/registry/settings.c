/* A program that keeps its settings in the registry, as small games do: the
   first run writes them, every later run reads them back, counts itself
   and checks what Windows answers to the usual mistakes. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define SETTINGS "Software\\Tarn Tests\\Settings"

static void FirstRun(HKEY key) {
  static const BYTE board[] = {9, 9, 10};
  DWORD games = 1;
  RegSetValueExA(key, "Player", 0, REG_SZ, (const BYTE *)"Zo\xeb", 4); /* e-diaeresis in Windows-1252 */
  RegSetValueExA(key, "Games", 0, REG_DWORD, (const BYTE *)&games, sizeof games);
  RegSetValueExA(key, "Board", 0, REG_BINARY, board, sizeof board);
  RegSetValueExA(key, "Recent", 0, REG_MULTI_SZ, (const BYTE *)"a.txt\0b.txt\0", 13);
  RegSetValueExW(key, L"Wide", 0, REG_SZ, (const BYTE *)L"\x20ac" L"5", 6);
  RegSetValueA(key, "Window", REG_SZ, "top", 3);
  HKEY position;
  RegCreateKeyA(key, "Window\\Position", &position);
  RegSetValueExA(position, "x", 0, REG_DWORD, (const BYTE *)&games, sizeof games);
  RegCloseKey(position);
}

static void ReadBack(HKEY key, HKEY writable) {
  DWORD type = 0, size = 0;
  BYTE data[64];
  LONG status = RegQueryValueExA(key, "player", NULL, &type, NULL, &size);
  printf("player: status %ld, type %lu, %lu bytes as ANSI\n", status, type, size);
  size = 2;
  status = RegQueryValueExA(key, "Player", NULL, NULL, data, &size);
  printf("into 2 bytes: status %ld, %lu needed\n", status, size);
  size = sizeof data;
  RegQueryValueExA(key, "Player", NULL, NULL, data, &size);
  printf("player: Z o %02x, terminated: %s\n", data[2], data[3] == 0 ? "yes" : "no");

  size = sizeof data;
  RegQueryValueExA(key, "Wide", NULL, &type, data, &size);
  printf("wide as ANSI: %02x %02x, %lu bytes\n", data[0], data[1], size);
  size = 0;
  RegQueryValueExW(key, L"Wide", NULL, NULL, NULL, &size);
  printf("wide as written: %lu bytes\n", size);

  size = sizeof data;
  RegQueryValueExA(key, "Recent", NULL, &type, data, &size);
  printf("recent: type %lu, %lu bytes: %s, %s\n", type, size, (char *)data, (char *)data + 6);
  size = sizeof data;
  RegQueryValueExA(key, "Board", NULL, &type, data, &size);
  printf("board: type %lu, %lu bytes, %d %d %d\n", type, size, data[0], data[1], data[2]);
  printf("missing value: %ld\n", RegQueryValueExA(key, "Missing", NULL, NULL, NULL, &size));

  DWORD games = 0;
  size = sizeof games;
  RegQueryValueExA(key, "Games", NULL, NULL, (BYTE *)&games, &size);
  ++games;
  printf("set through a read-only handle: %ld\n",
         RegSetValueExA(key, "Games", 0, REG_DWORD, (const BYTE *)&games, sizeof games));
  RegSetValueExA(writable, "Games", 0, REG_DWORD, (const BYTE *)&games, sizeof games);

  char text[32];
  LONG length = sizeof text;
  status = RegQueryValueA(key, "Window", text, &length);
  printf("window: status %ld, \"%s\", %ld bytes\n", status, text, length);
  printf("subkeys:");
  for (DWORD i = 0; RegEnumKeyA(key, i, text, sizeof text) == ERROR_SUCCESS; ++i) printf(" %s", text);
  printf(", then %ld\n", RegEnumKeyA(key, 1, text, sizeof text));
  printf("values:");
  DWORD nameLength = sizeof text;
  for (DWORD i = 0; RegEnumValueA(key, i, text, &nameLength, NULL, &type, NULL, NULL) == ERROR_SUCCESS; ++i) {
    printf(" %s(%lu)", text, type);
    nameLength = sizeof text;
  }
  printf("\n");
  nameLength = 3;
  printf("a value name into 3 bytes: %ld\n", RegEnumValueA(key, 0, text, &nameLength, NULL, NULL, NULL, NULL));
  DWORD subKeys = 0, values = 0, longestName = 0;
  RegQueryInfoKeyA(key, NULL, NULL, NULL, &subKeys, NULL, NULL, &values, &longestName, NULL, NULL, NULL);
  printf("info: %lu subkey, %lu values, longest name %lu\n", subKeys, values, longestName);
  printf("delete a key with subkeys: %ld\n", RegDeleteKeyA(writable, "Window"));
  printf("delete a missing key: %ld\n", RegDeleteKeyA(writable, "Nothing"));
  printf("run %lu\n", games);
}

static void Version(void) {
  HKEY key;
  char product[64], version[16], build[16];
  DWORD size = sizeof product;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &key);
  RegQueryValueExA(key, "ProductName", NULL, NULL, (BYTE *)product, &size);
  size = sizeof version;
  RegQueryValueExA(key, "CurrentVersion", NULL, NULL, (BYTE *)version, &size);
  size = sizeof build;
  RegQueryValueExA(key, "CurrentBuildNumber", NULL, NULL, (BYTE *)build, &size);
  RegCloseKey(key);
  OSVERSIONINFOA info = {sizeof info};
  GetVersionExA(&info);
  char expected[32];
  sprintf(expected, "%lu.%lu %lu", info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
  char found[40];
  sprintf(found, "%s %s", version, build);
  printf("%s %s, as GetVersionEx says: %s\n", product, found, strcmp(found, expected) == 0 ? "yes" : "no");
}

int main(void) {
  HKEY key;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, &disposition) != 0) return 9;
  if (disposition == REG_CREATED_NEW_KEY) {
    FirstRun(key);
    RegCloseKey(key);
    printf("first run: settings written\n");
    return 1;
  }
  HKEY reading;
  RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\TARN TESTS\\settings", 0, KEY_READ, &reading);
  ReadBack(reading, key);
  Version();
  char user[32];
  DWORD size = 2;
  BOOL fits = GetUserNameA(user, &size);
  printf("user name in 2 bytes: %d, error %lu, needs %lu\n", fits, GetLastError(), size);
  size = sizeof user;
  fits = GetUserNameA(user, &size);
  printf("user name: %d \"%s\" (%lu)\n", fits, user, size);
  const LONG closed = RegCloseKey(reading);
  printf("close: %ld, again: %ld\n", closed, RegCloseKey(reading));
  RegCloseKey(key);
  return 2;
}
