/* A call of a function nothing provides, by name or by ordinal, in WinMain
   or (NAME_sent.exe) inside a window procedure: the case comes from the
   program's own file name. The program must end there, named; it prints
   the address of the function that makes the call. */
#include <stdio.h>
#include <windows.h>

#include "own_name.h"

#define MESSAGE_RUN_CASE (WM_USER + 7)

/* In kernel32.dll as missing.def says; the stub DLL has neither. */
__declspec(dllimport) int NoSuchFunction(void);
__declspec(dllimport) int NoSuchOrdinal(void);

static volatile int Sink;

static void CallByName(void) { Sink = NoSuchFunction(); }
static void CallByOrdinal(void) { Sink = NoSuchOrdinal(); }

static void (*Chosen)(void);
static int InProcedure;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MESSAGE_RUN_CASE) {
    Chosen();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  InProcedure = OwnNameHas("_sent.exe");
  Chosen = OwnNameHas("ordinal") ? CallByOrdinal : CallByName;
  printf("calling from 0x%08lX\n", (DWORD)Chosen);
  if (InProcedure) {
    WNDCLASSW wc = {0};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"Unbound";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"Unbound", L"unbound", WS_POPUP, 0, 0, 100, 100, NULL, NULL, instance, NULL);
    SendMessageW(window, MESSAGE_RUN_CASE, 0, 0);
  } else {
    Chosen();
  }
  printf("the call returned\n");
  return 0;
}
