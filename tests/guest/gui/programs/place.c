/* place.exe: windows of the program's own class land at (10, 30) whatever
   position they ask for; host-class windows (a BUTTON child, a top-level
   BUTTON) stay where they were put. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static LRESULT CALLBACK PlaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    RECT client;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

static void Report(const char* name, HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  printf("%s at %ld,%ld size %ldx%ld\n", name, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  RegisterTestClass(instance, PlaceProc, L"PlaceTest", NULL);

  HWND main =
      CreateWindowExW(0, L"PlaceTest", L"main", WS_POPUP | WS_VISIBLE, 100, 100, 120, 100, NULL, NULL, instance, NULL);
  HWND defaulted = CreateWindowExW(0, L"PlaceTest", L"default", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 30, 20, NULL,
                                   NULL, instance, NULL);
  HWND negative = CreateWindowExW(0, L"PlaceTest", L"negative", WS_POPUP, -40, 250, 30, 20, NULL, NULL, instance, NULL);
  HWND child = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 40, 50, 24, main, (HMENU)3,
                               instance, NULL);
  HWND loose = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP | WS_VISIBLE | BS_PUSHBUTTON, 160, 250, 40, 30, NULL, NULL,
                               instance, NULL);
  Report("main", main);
  Report("default", defaulted);
  Report("negative", negative);
  Report("child button", child);
  Report("top-level button", loose);
  printf("button face 0x%06lx\n", GetSysColor(COLOR_BTNFACE));

  return RunMessageLoop();
}
