/* msgbox.exe: a yes/no message box answered by the script. On IDNO the
   program keeps its window and paints it red; on IDYES it would quit. A
   second box, with no answer left in the script, gets IDOK. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static COLORREF Fill = RGB(0, 0, 200);

static LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      int answer = MessageBoxW(window, L"Quit now?", L"Box Test", MB_YESNO | MB_ICONQUESTION);
      printf("answer %d\n", answer);
      if (answer == IDYES) {
        PostQuitMessage(0);
      } else if (answer == IDNO) {
        Fill = RGB(200, 0, 0);
        InvalidateRect(window, NULL, TRUE);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(Fill);
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      printf("second box %d\n", MessageBoxW(NULL, L"Bye", L"Box Test", MB_OKCANCEL));
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  OpenTestWindow(instance, BoxProc, L"BoxTest", NULL, 100, 100);
  return RunMessageLoop();
}
