/* Resources found by 8-bit names and ids, their sizes and bytes, and the
   8-bit character types. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void Show(const char *what, HRSRC found) {
  if (found == NULL) {
    printf("%s: not found, error %lu\n", what, GetLastError());
    return;
  }
  HGLOBAL loaded = LoadResource(NULL, found);
  const unsigned char *bytes = LockResource(loaded);
  DWORD size = SizeofResource(NULL, found);
  printf("%s: %lu bytes:", what, size);
  for (DWORD i = 0; i < size && i < 8; ++i) printf(" %02x", bytes[i]);
  printf("\n");
}

int main(void) {
  HRSRC greeting = FindResourceA(NULL, "GREETING", (LPCSTR)RT_RCDATA);
  Show("GREETING", greeting);
  if (greeting != NULL) printf("text: %s\n", (const char *)LockResource(LoadResource(NULL, greeting)));
  Show("greeting, any case", FindResourceA(NULL, "greeting", MAKEINTRESOURCEA(10)));
  Show("#7", FindResourceA(GetModuleHandleA(NULL), "#7", RT_RCDATA));
  Show("id 7, Ex", FindResourceExA(NULL, RT_RCDATA, MAKEINTRESOURCEA(7), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
  Show("LEVELS of type TABLE", FindResourceA(NULL, "LEVELS", "TABLE"));
  Show("missing", FindResourceA(NULL, "NOSUCH", RT_RCDATA));
  printf("FreeResource %d\n", FreeResource(LoadResource(NULL, greeting)));

  WORD types[6];
  if (GetStringTypeA(LOCALE_USER_DEFAULT, CT_CTYPE1, "aZ5 ,", 5, types)) {
    printf("types:");
    for (int i = 0; i < 5; ++i) printf(" %03x", types[i]);
    printf("\n");
  }
  return 0;
}
