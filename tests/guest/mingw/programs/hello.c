/* The smallest GUI program people write: one message box, an exit code. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  MessageBoxA(NULL, "Hello from MinGW", "Hello", MB_OK);
  return 3;
}
