/* results.exe: what a guest window procedure returns reaches whoever asked:
   a SendMessageW from inside another window's procedure (three levels deep),
   a brush for WM_CTLCOLORSTATIC that the host paints a STATIC with, a zero
   WM_ERASEBKGND that leaves fErase set, and -1 from WM_CREATE that fails
   the creation. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static HWND First, Second;
static HBRUSH Orange;

static LRESULT CALLBACK FirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USER: {
      printf("first enter %u\n", wParam);
      LRESULT inner = SendMessageW(Second, WM_USER + 1, wParam, 0);
      printf("first leave with %ld\n", inner);
      return inner + 1000;
    }
    case WM_USER + 2: printf("first inner\n"); return 7;
    case WM_CTLCOLORSTATIC: return (LRESULT)Orange;
    case WM_ERASEBKGND: return 0;  // not erased: BeginPaint must say so
    case WM_PAINT: {
      PAINTSTRUCT paint;
      RECT client;
      HDC dc = BeginPaint(window, &paint);
      printf("paint erase %d\n", paint.fErase);
      HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT CALLBACK SecondProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    printf("second enter\n");
    LRESULT inner = SendMessageW(First, WM_USER + 2, 0, 0);
    printf("second leave\n");
    return (LRESULT)wParam * 10 + inner;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT CALLBACK RefuseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return -1;
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  Orange = CreateSolidBrush(RGB(255, 128, 0));
  RegisterTestClass(instance, FirstProc, L"ResultFirst", CreateSolidBrush(RGB(255, 0, 0)));
  RegisterTestClass(instance, SecondProc, L"ResultSecond", NULL);
  RegisterTestClass(instance, RefuseProc, L"ResultRefuse", NULL);
  First =
      CreateWindowExW(0, L"ResultFirst", L"first", WS_POPUP | WS_VISIBLE, 0, 0, 150, 100, NULL, NULL, instance, NULL);
  Second = CreateWindowExW(0, L"ResultSecond", L"second", WS_POPUP, 0, 0, 20, 20, NULL, NULL, instance, NULL);
  CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 20, 60, 30, First, (HMENU)4, instance, NULL);
  HWND refused = CreateWindowExW(0, L"ResultRefuse", L"no", WS_POPUP, 0, 0, 20, 20, NULL, NULL, instance, NULL);
  printf("refused window %d\n", refused == NULL);
  printf("nested %ld\n", SendMessageW(First, WM_USER, 5, 0));
  return RunMessageLoop();
}
