/* button.exe: taps on BUTTON children reach the parent as WM_COMMAND with
   BN_CLICKED, the control's id and its handle; a disabled button and the
   parent's own area send none. BM_CLICK from the program does the same. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static HWND Buttons[3];

static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      int index = LOWORD(wParam) - 101;
      printf("command %u code %u from its button %d\n", LOWORD(wParam), HIWORD(wParam),
             index >= 0 && index < 3 && (HWND)lParam == Buttons[index]);
      return 0;
    }
    case WM_LBUTTONDOWN: printf("parent tap %d,%d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  HWND main = OpenTestWindow(instance, ParentProc, L"ButtonTest", (HBRUSH)(COLOR_WINDOW + 1), 200, 200);
  Buttons[0] =
      CreateWindowExW(0, L"BUTTON", L"One", WS_CHILD | WS_VISIBLE, 10, 10, 60, 30, main, (HMENU)101, instance, NULL);
  Buttons[1] =
      CreateWindowExW(0, L"BUTTON", L"Two", WS_CHILD | WS_VISIBLE, 10, 50, 60, 30, main, (HMENU)102, instance, NULL);
  Buttons[2] = CreateWindowExW(0, L"BUTTON", L"Off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 90, 60, 30, main,
                               (HMENU)103, instance, NULL);
  SendMessageW(Buttons[0], BM_CLICK, 0, 0);
  printf("loop\n");
  return RunMessageLoop();
}
