/* The formatting of msvcrt itself, as programs built against its printf
   (here with __USE_MINGW_ANSI_STDIO=0) and old MSVC programs get it:
   three-digit exponents, %I64d, %p as eight hex digits, _snprintf's -1 when
   the text does not fit; and msvcrt's rand, whose sequence from a seed is
   the one programs see on Windows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

int main(void) {
  printf("[%d] [%5d] [%-5d] [%05d] [%+d] [% d]\n", 42, 42, 42, 42, 42, 42);
  printf("[%I64d] [%I64u] [%I64x] [%lld]\n", -1234567890123LL, 18446744073709551615ULL, 0x123456789AULL, 77LL);
  printf("[%e] [%E] [%.3e] [%g] [%g] [%G]\n", 12345.678, 0.00012, 1.0, 1e-10, 123456789.0, 1e100);
  printf("[%f] [%.0f] [%.10f] [%8.3f] [%-8.2f]\n", 3.14159265, 2.75, 1.0 / 3.0, -1.5, 0.126);
  printf("[%x] [%X] [%o] [%#x] [%#o] [%p]\n", 255u, 48879u, 8u, 255u, 8u, (void*)0x1234);
  printf("[%s] [%10s] [%-10s] [%.2s] [%c] [%%]\n", "text", "right", "left", "cut", 'c');

  char buffer[8];
  memset(buffer, '#', sizeof buffer);
  int fits = _snprintf(buffer, sizeof buffer, "%s", "1234567");
  int exact = _snprintf(buffer, 4, "%d", 1234);
  int over = _snprintf(buffer, sizeof buffer, "%s", "much too long");
  printf("_snprintf: %d %d %d, buffer [%.8s]\n", fits, exact, over, buffer);
  char line[64];
  int length = sprintf(line, "%d-%s-%.1f", 7, "x", 2.26);
  printf("sprintf: %d [%s]\n", length, line);

  wchar_t wide[32];
  int wideLength = _snwprintf(wide, 32, L"%d %s %.2f %S", 5, L"wide", 1.5, "narrow");
  wprintf(L"wide: [%s] %d\n", wide, wideLength);
  int secure = swprintf_s(wide, 4, L"%s", L"too long");
  printf("swprintf_s: %d, [%ls]\n", secure, wide);

  srand(1);
  printf("rand after srand(1):");
  for (int i = 0; i < 5; ++i) printf(" %d", rand());
  srand(2024);
  printf("\nrand after srand(2024): %d %d\n", rand(), rand());
  return 0;
}
