/* msvcrt's own conversions: integers to text in any base, wide text to
   numbers, multibyte text, and a temporary file that goes when closed. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

int main(void) {
  char text[70];
  printf("_itoa: %s %s %s %s\n", _itoa(-255, text, 10), _itoa(-1, text + 20, 16), _itoa(255, text + 40, 2),
         _itoa(35, text + 60, 36));
  printf("_i64toa: %s, _ultoa: %s\n", _i64toa(-1234567890123LL, text, 10), _ultoa(4000000000ul, text + 30, 10));
  wchar_t* end;
  long value = wcstol(L"  -0x7fz", &end, 0);
  printf("wcstol: %ld, stopped at '%c'; wcstod: %.3f; _wtoi: %d\n", value, (char)*end, wcstod(L"2.5e2", NULL),
         _wtoi(L"42 apples"));
  wchar_t wide[8];
  size_t widened = mbstowcs(wide, "caf\xe9", 8);
  char narrow[8];
  size_t narrowed = wcstombs(narrow, wide, 8);
  printf("mbstowcs: %u, e-acute is U+%04X; wcstombs: %u, byte %02X\n", (unsigned)widened, (unsigned)wide[3],
         (unsigned)narrowed, (unsigned char)narrow[3]);

  FILE* scratch = tmpfile();
  fputs("scratch data", scratch);
  rewind(scratch);
  char back[16] = "";
  fgets(back, sizeof back, scratch);
  fclose(scratch);
  printf("tmpfile: read back \"%s\"\n", back);
  return 0;
}
