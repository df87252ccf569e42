/* Running a program's case in WinMain, or (NAME_sent.exe) inside a window
   procedure, which runs on the same stack and thread block. */
#ifndef RUN_CASE_H
#define RUN_CASE_H

#include <windows.h>

#include "thread_programs.h"

#define MESSAGE_RUN_CASE (WM_USER + 7)

static void (*CaseToRun)(void);

static LRESULT CALLBACK CaseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MESSAGE_RUN_CASE) {
    CaseToRun();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

static void RunCase(HINSTANCE instance, void (*run)(void)) {
  CaseToRun = run;
  if (OwnNameHas("_sent.exe"))
    SendMessageW(CreateOwnWindow(instance, L"Case", CaseWindowProc), MESSAGE_RUN_CASE, 0, 0);
  else
    run();
}

#endif
