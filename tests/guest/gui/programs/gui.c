/* gui.exe: a window of its own class, a host button, painting, a tap, keys,
   timers (one with a timer procedure), a nested send, GWL_WNDPROC, and a
   class registered twice. It reports on standard error what it saw. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static HWND Main;
static COLORREF Fill = RGB(0, 0, 200);
static int TimerTicks;
static int ProcTicks;

static LRESULT CALLBACK SecondProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) return 99;
  return DefWindowProcW(window, message, wParam, lParam);
}

static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)time;
  printf("timerproc %u message %x same window %d\n", id, message, window == Main);
  if (++ProcTicks == 2) KillTimer(window, id);
}

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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
    case WM_COMMAND:
      printf("command %u code %u\n", LOWORD(wParam), HIWORD(wParam));
      Fill = RGB(0, 160, 0);
      InvalidateRect(window, NULL, TRUE);
      return 0;
    case WM_CHAR: printf("char %c\n", (char)wParam); return 0;
    case WM_TIMER:
      printf("timer %u tick %d\n", wParam, ++TimerTicks);
      if (TimerTicks == 3) KillTimer(window, wParam);
      return 0;
    case WM_USER: return SendMessageW(window, WM_USER + 1, 0, 0) + 1;
    case WM_USER + 1: return 41;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.lpszMenuName = L"MENU";
  wc.lpszClassName = L"GuiTest";
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  ATOM atom = RegisterClassW(&wc);
  printf("registered %d, record changed %d %d %d\n", atom != 0, wc.lpfnWndProc != MainProc, wc.hInstance != instance,
         wc.lpszMenuName == NULL);
  WNDCLASSW again = {0};
  again.lpfnWndProc = SecondProc;
  again.lpszClassName = L"GuiTest";
  printf("second registration %d\n", RegisterClassW(&again));

  Main = CreateWindowExW(0, L"GuiTest", L"gui", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, NULL, NULL, instance, NULL);
  HWND button =
      CreateWindowExW(0, L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE, 20, 150, 60, 30, Main, (HMENU)7, instance, NULL);
  RECT rect;
  GetWindowRect(Main, &rect);
  printf("window at %ld,%ld\n", rect.left, rect.top);
  GetWindowRect(button, &rect);
  printf("button at %ld,%ld\n", rect.left, rect.top);

  printf("nested %ld\n", SendMessageW(Main, WM_USER, 0, 0));
  printf("wndproc is ours %d\n", GetWindowLongW(Main, GWL_WNDPROC) == (LONG)MainProc);
  LONG old = SetWindowLongW(Main, GWL_WNDPROC, (LONG)SecondProc);
  printf("replaced %d, now %ld\n", old == (LONG)MainProc, SendMessageW(Main, WM_USER + 1, 0, 0));
  SetWindowLongW(Main, GWL_WNDPROC, (LONG)MainProc);
  LONG buttonProc = GetWindowLongW(button, GWL_WNDPROC);
  printf("button wndproc %ld error %lu\n", buttonProc, GetLastError());

  SetTimer(Main, 1, 100, NULL);
  SetTimer(Main, 2, 250, TimerProc);
  return RunMessageLoop();
}
