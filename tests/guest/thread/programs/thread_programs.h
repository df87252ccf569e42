/* What the thread's programs share: the case they run, from their own file
   name; the thread block's fields through FS; their one window. */
#ifndef THREAD_PROGRAMS_H
#define THREAD_PROGRAMS_H

#include <string.h>
#include <windows.h>

/* Whether the program's file name holds `part`. */
static inline int OwnNameHas(const char *part) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  size_t length = strlen(part);
  for (const char *at = path; *at != 0; ++at)
    if (strncmp(at, part, length) == 0) return 1;
  return 0;
}

/* The thread block's word at `offset`. */
static inline DWORD Fs(DWORD offset) {
  DWORD value;
  __asm__ volatile("movl %%fs:(%1), %0" : "=r"(value) : "r"(offset));
  return value;
}

/* A window of a class of the program's own, whose procedure is `proc`. */
static inline HWND CreateOwnWindow(HINSTANCE instance, LPCWSTR className, WNDPROC proc) {
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  return CreateWindowExW(0, className, className, WS_POPUP, 0, 0, 100, 100, NULL, NULL, instance, NULL);
}

#endif
