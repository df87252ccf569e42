/* refused.exe: imports refuse.dll, whose DllMain returns FALSE, so that
   the program must not start. */
#include "loading.h"

__declspec(dllimport) int LateValue(void);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  printf("WinMain: ran, refuse.dll says %d\n", LateValue());
  return 0;
}
