/* Unbounded recursion on the main run's full-sized stack, in WinMain or
   (overflow_sent.exe) inside a window procedure, which runs on the same
   stack. Prints the stack's bottom and top from the thread block first, so
   that the test can place the fault the report names. */
#include <stdio.h>
#include <windows.h>

#include "own_name.h"

#define MESSAGE_RUN_CASE (WM_USER + 7)

static volatile int Zero;
static volatile int Sink;

static DWORD Fs(DWORD offset) {
  DWORD value;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
  return value;
}

static int Recurse(int depth) {
  volatile int frame[8];
  if (Zero != 0) return depth; /* never: Zero stays 0, but the compiler cannot know */
  frame[0] = depth;
  return Recurse(depth + 1) + frame[0];
}

static void Overflow(void) {
  printf("stack from 0x%08lX to 0x%08lX\n", Fs(0x08), Fs(0x04));
  Sink = Recurse(0);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MESSAGE_RUN_CASE) {
    Overflow();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  if (OwnNameHas("_sent.exe")) {
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"Overflow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"Overflow", L"overflow", WS_POPUP, 0, 0, 100, 100, NULL, NULL, instance, NULL);
    SendMessageW(window, MESSAGE_RUN_CASE, 0, 0);
  } else {
    Overflow();
  }
  printf("the recursion returned\n");
  return 0;
}
