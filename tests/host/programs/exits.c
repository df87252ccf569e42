/* exits.exe: ExitProcess ends the program with its code; the return after it
   is never reached. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  ExitProcess(42);
  return 1;
}
