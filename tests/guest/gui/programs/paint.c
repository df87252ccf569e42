/* paint.exe: WM_PAINT after InvalidateRect. A tap turns the colour green and
   invalidates the left half only: the repaint covers that half and no more. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static COLORREF Fill = RGB(0, 0, 200);

static LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      HDC dc = BeginPaint(window, &paint);
      printf("paint %ld,%ld,%ld,%ld\n", paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
             paint.rcPaint.bottom);
      HBRUSH brush = CreateSolidBrush(Fill);
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);  // the update region clips it
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      RECT left = {0, 0, 50, 100};
      printf("tap at %d,%d\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      Fill = RGB(0, 160, 0);
      InvalidateRect(window, &left, FALSE);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  OpenTestWindow(instance, PaintProc, L"PaintTest", NULL, 100, 100);
  return RunMessageLoop();
}
