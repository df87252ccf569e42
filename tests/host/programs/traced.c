/* traced.exe: a few calls whose trace is known line by line: a string
   length, a file written, a file that is not there, and the exit. */
#include <windows.h>

static const char Text[] = "tarn";

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  static DWORD written;
  int length = lstrlenA(Text);
  HANDLE file = CreateFileW(L"out.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  WriteFile(file, Text, (DWORD)length, &written, NULL);
  CloseHandle(file);
  CreateFileW(L"missing.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  ExitProcess(9);
  return 0;
}
