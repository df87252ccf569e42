/* resources.exe: strings of its string table, wide and 8-bit, and resources
   found by name and type, as ids and as strings. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void Wide(HMODULE module, UINT id, int size) {
  WCHAR buffer[64];
  buffer[0] = '#';
  int length = LoadStringW(module, id, buffer, size);
  if (buffer[0] == '#')
    printf("LoadStringW %u, size %d: %d, buffer untouched\n", id, size, length);
  else
    printf("LoadStringW %u, size %d: %d [%S]\n", id, size, length, buffer);
}

/* The last error is shown for the rows where the call sets it. */
static void Narrow(HMODULE module, UINT id, int size, int showError) {
  char buffer[64];
  buffer[0] = '#';
  int length = LoadStringA(module, id, buffer, size);
  DWORD error = GetLastError();
  if (buffer[0] == '#')
    printf("LoadStringA %u, size %d: %d, buffer untouched", id, size, length);
  else
    printf("LoadStringA %u, size %d: %d [%s]", id, size, length, buffer);
  if (showError) printf(", error %lu", error);
  printf("\n");
}

static const char *Same(const void *a, const void *b) { return a == b ? "same" : "different"; }

static void Find(HMODULE module, const char *what, LPCWSTR name, LPCWSTR type) {
  HRSRC entry = FindResourceW(module, name, type);
  const char *bytes = entry != NULL ? LockResource(LoadResource(module, entry)) : NULL;
  if (bytes == NULL)
    printf("%s: not found\n", what);
  else
    printf("%s: [%s]\n", what, bytes);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  Wide(instance, 1, 64);
  Wide(instance, 3, 64);  /* the empty slot */
  Wide(instance, 15, 64); /* last of block 1 */
  Wide(instance, 16, 64); /* first of block 2 */
  Wide(instance, 17, 8);  /* 40 characters into 8 */
  Wide(instance, 99, 64); /* no such block */
  Wide(NULL, 1, 64);      /* no module: no fall-back to the program */

  Narrow(instance, 2, 64, 0); /* Windows-1252 above 0x7F */
  Narrow(instance, 4, 64, 0);
  Narrow(instance, 3, 64, 0);
  Narrow(instance, 17, 8, 1);  /* does not fit: fails instead of cutting */
  Narrow(instance, 17, 40, 0); /* just fits */
  Narrow(instance, 17, 0, 0);
  Narrow(NULL, 1, 64, 0);

  Find(instance, "GREETING of TARNDATA", L"GREETING", L"TARNDATA");
  Find(NULL, "the same with a null module", L"GREETING", L"TARNDATA");
  Find(instance, "greeting in small letters", L"greeting", L"TARNDATA");
  Find(instance, "7 of TARNDATA", MAKEINTRESOURCEW(7), L"TARNDATA");
  Find(instance, "#7 of TARNDATA", L"#7", L"TARNDATA");
  Find(instance, "GREETING of OTHER", L"GREETING", L"OTHER");

  /* The string table's own blocks: block 2 holds ids 16 to 31, each string
     a length word and its characters. */
  HRSRC block = FindResourceW(instance, MAKEINTRESOURCEW(2), L"#6");
  const WORD *strings = block != NULL ? LockResource(LoadResource(instance, block)) : NULL;
  printf("block 2 as #6: %s, first length %u\n", strings ? "found" : "not found", strings ? strings[0] : 0);
  printf("block 2 as RT_STRING: %s\n", Same(FindResourceW(instance, MAKEINTRESOURCEW(2), RT_STRING), block));
  return 0;
}
