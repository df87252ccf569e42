/* terminate.exe: ends through TerminateProcess of the current process. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  OutputDebugStringW(L"before TerminateProcess\n");
  TerminateProcess(GetCurrentProcess(), 9);
  OutputDebugStringW(L"after TerminateProcess\n");
  return 0;
}
