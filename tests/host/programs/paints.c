/* paints.exe: a window with a blue square on red. A key makes it close
   itself (exit code 3); WM_CLOSE from Tarn at the end of the input closes it
   with code 4. Either way the loop returns PostQuitMessage's code. One
   key, S, makes it ignore WM_CLOSE from Tarn, for the stop. */
#include <windows.h>

static int Code = 4;
static int Stubborn = 0;

static LRESULT CALLBACK PaintsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      RECT square = {20, 20, 60, 60};
      HDC dc = BeginPaint(window, &paint);
      HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
      GetClientRect(window, &client);
      FillRect(dc, &client, red);
      FillRect(dc, &square, blue);
      DeleteObject(red);
      DeleteObject(blue);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == 'S') {
        Stubborn = 1;
        return 0;
      }
      Code = 3;
      Stubborn = 0;
      PostMessageW(window, WM_CLOSE, 0, 0);  /* its default processing destroys the window */
      return 0;
    case WM_CLOSE:
      if (Stubborn) return 0;
      break;
    case WM_DESTROY: PostQuitMessage(Code); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSW wc = {0};
  MSG msg;
  wc.lpfnWndProc = PaintsProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"Paints";
  RegisterClassW(&wc);
  CreateWindowExW(0, L"Paints", L"Paints", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, NULL, NULL, instance, NULL);
  /* A hidden top-level window, as frameworks keep one: it is nothing on the
     screen, so the square's window is still the last one there. */
  CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, instance, NULL);
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return (int)msg.wParam;
}
