/* exit.exe: ends through ExitProcess with its own code; nothing after runs. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  OutputDebugStringA("before ExitProcess\n");
  ExitProcess(42);
  OutputDebugStringA("after ExitProcess\n");
  return 7;
}
