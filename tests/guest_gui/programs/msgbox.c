/* msgbox.exe: a yes/no message box answered by the script. On IDNO the
   program keeps its window and paints it red; on IDYES it would quit. A
   second box, with no answer left in the script, gets IDOK. */
#include <stdio.h>
#include <windows.h>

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
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = BoxProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"BoxTest";
  RegisterClassW(&wc);
  CreateWindowExW(0, L"BoxTest", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL, instance, NULL);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  printf("done\n");
  return 0;
}
