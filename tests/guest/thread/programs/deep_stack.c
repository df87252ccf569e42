/* A program that needs a real stack: 200 KiB of locals in WinMain, then a
   window procedure that takes 50 KiB more and sends itself the next
   message from inside, three levels deep. Every level fills its array,
   lets the deeper ones run, and checks that its array is still its own. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "thread_programs.h"

#define MAIN_BYTES (200 * 1024)
#define PROCEDURE_BYTES (50 * 1024)
#define DEPTH 3
#define MESSAGE_LEVEL (WM_USER + 5)

static void Fill(volatile BYTE *bytes, DWORD size, DWORD seed) {
  for (DWORD i = 0; i < size; ++i) bytes[i] = (BYTE)(i * 7 + seed);
}

static int Intact(volatile BYTE *bytes, DWORD size, DWORD seed) {
  for (DWORD i = 0; i < size; ++i)
    if (bytes[i] != (BYTE)(i * 7 + seed)) return 0;
  return 1;
}

static int OnStack(volatile BYTE *bytes, DWORD size) {
  return (DWORD)bytes >= Fs(0x08) && (DWORD)bytes + size <= Fs(0x04);
}

static HWND Window;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != MESSAGE_LEVEL) return DefWindowProcW(window, message, wParam, lParam);
  volatile BYTE bytes[PROCEDURE_BYTES];
  const DWORD level = (DWORD)wParam;
  Fill(bytes, PROCEDURE_BYTES, level);
  printf("level %lu: %s, below its sender's frame: %s\n", level,
         OnStack(bytes, PROCEDURE_BYTES) ? "on the stack" : "off it",
         (DWORD)bytes + PROCEDURE_BYTES <= (DWORD)lParam ? "yes" : "no");
  LRESULT deeper = 0;
  if (level < DEPTH) deeper = SendMessageW(window, MESSAGE_LEVEL, level + 1, (LPARAM)bytes);
  printf("level %lu: array %s after the deeper levels\n", level,
         Intact(bytes, PROCEDURE_BYTES, level) ? "intact" : "overwritten");
  return deeper + 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  volatile BYTE bytes[MAIN_BYTES];
  Fill(bytes, MAIN_BYTES, 0);
  printf("WinMain: %u KiB %s\n", MAIN_BYTES / 1024, OnStack(bytes, MAIN_BYTES) ? "on the stack" : "off it");
  Window = CreateOwnWindow(instance, L"Deep", WindowProc);
  LRESULT levels = SendMessageW(Window, MESSAGE_LEVEL, 1, (LPARAM)bytes);
  printf("levels run: %ld\n", (long)levels);
  printf("WinMain: array %s\n", Intact(bytes, MAIN_BYTES, 0) ? "intact" : "overwritten");
  return 0;
}
