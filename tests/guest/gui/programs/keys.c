/* keys.exe: key presses from the script become WM_CHAR through
   TranslateMessage in the program's loop; text typed into an EDIT is read
   back with GetDlgItemTextW when the Read button is tapped. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

enum { EditId = 5, ReadId = 6 };

static void ReadBack(HWND window) {
  WCHAR text[16];
  char narrow[16];
  UINT length = GetDlgItemTextW(window, EditId, text, 16);
  printf("edit \"%S\" length %u\n", text, length);
  length = GetDlgItemTextW(window, EditId, text, 3);
  printf("cut \"%S\" length %u\n", text, length);
  length = GetDlgItemTextA(window, EditId, narrow, 16);
  printf("narrow \"%s\" length %u\n", narrow, length);
  length = GetDlgItemTextA(window, EditId, narrow, 3);
  printf("narrow small length %u empty %d\n", length, narrow[0] == 0);
}

static LRESULT CALLBACK KeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN: printf("keydown 0x%x\n", wParam); return 0;
    case WM_CHAR: printf("char %u\n", wParam); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == ReadId && HIWORD(wParam) == BN_CLICKED) ReadBack(window);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  HWND main = OpenTestWindow(instance, KeysProc, L"KeysTest", (HBRUSH)(COLOR_WINDOW + 1), 200, 200);
  CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 150, 24, main,
                  (HMENU)EditId, instance, NULL);
  CreateWindowExW(0, L"BUTTON", L"Read", WS_CHILD | WS_VISIBLE, 10, 50, 60, 30, main, (HMENU)ReadId, instance, NULL);
  return RunMessageLoop();
}
