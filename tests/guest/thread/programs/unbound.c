/* A call of a function nothing provides, by name or by ordinal, in WinMain
   or (NAME_sent.exe) inside a window procedure: the case comes from the
   program's own file name. The program must end there, named; it prints
   the address of the function that makes the call. */
#include <stdio.h>
#include <windows.h>

#include "run_case.h"
#include "thread_programs.h"

/* In kernel32.dll as missing.def says; the stub DLL has neither. */
__declspec(dllimport) int NoSuchFunction(void);
__declspec(dllimport) int NoSuchOrdinal(void);

static volatile int Sink;

static void CallByName(void) { Sink = NoSuchFunction(); }
static void CallByOrdinal(void) { Sink = NoSuchOrdinal(); }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  void (*call)(void) = OwnNameHas("ordinal") ? CallByOrdinal : CallByName;
  printf("calling from 0x%08lX\n", (DWORD)call);
  RunCase(instance, call);
  printf("the call returned\n");
  return 0;
}
