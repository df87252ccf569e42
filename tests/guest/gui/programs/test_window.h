/* What most GUI test programs share: a plain window class, one popup window
   of a class of their own at the top left, and the message loop that ends
   with "done". */
#pragma once

#include <stdio.h>
#include <windows.h>

/* A class with only a procedure and a background (NULL for none). */
static inline void RegisterTestClass(HINSTANCE instance, WNDPROC procedure, LPCWSTR className, HBRUSH background) {
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hbrBackground = background;
  wc.lpszClassName = className;
  RegisterClassW(&wc);
}

static inline HWND OpenTestWindow(HINSTANCE instance, WNDPROC procedure, LPCWSTR className, HBRUSH background,
                                  int width, int height) {
  RegisterTestClass(instance, procedure, className, background);
  return CreateWindowExW(0, className, className, WS_POPUP | WS_VISIBLE, 0, 0, width, height, NULL, NULL, instance,
                         NULL);
}

/* Runs until WM_QUIT; the keys of the input script become WM_CHAR here. */
static inline int RunMessageLoop(void) {
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  printf("done\n");
  return 0;
}
