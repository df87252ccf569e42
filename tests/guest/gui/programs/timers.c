/* timers.exe: two window timers of different periods, a timer procedure on
   the window and a windowless one, each reporting when it fired on the
   virtual clock. The second tick of timer 2 ends the program. */
#include <stdio.h>
#include <windows.h>

#include "test_window.h"

static HWND Main;
static DWORD Start;
static int SlowTicks;

static void CALLBACK WindowTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)time;
  printf("timerproc %u at %lu message 0x%x window %d\n", id, GetTickCount() - Start, message, window == Main);
}

static void CALLBACK LooseTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time) {
  (void)id, (void)time;
  printf("windowless at %lu message 0x%x window %d\n", GetTickCount() - Start, message, window == NULL);
}

static LRESULT CALLBACK TimersProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    printf("timer %u at %lu\n", wParam, GetTickCount() - Start);
    if (wParam == 2 && ++SlowTicks == 2) PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  RegisterTestClass(instance, TimersProc, L"TimersTest", NULL);
  Main = CreateWindowExW(0, L"TimersTest", L"timers", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, NULL, NULL, instance, NULL);
  Start = GetTickCount();
  SetTimer(Main, 1, 30, NULL);
  SetTimer(Main, 2, 70, NULL);
  SetTimer(Main, 3, 50, WindowTimerProc);
  UINT_PTR loose = SetTimer(NULL, 0, 110, LooseTimerProc);
  printf("windowless id %d\n", loose != 0);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
  printf("done\n");
  return 0;
}
