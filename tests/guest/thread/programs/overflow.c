/* Unbounded recursion on the main run's full-sized stack, in WinMain or
   (overflow_sent.exe) inside a window procedure, which runs on the same
   stack. Prints the stack's bottom and top from the thread block first, so
   that the test can place the fault the report names. */
#include <stdio.h>
#include <windows.h>

#include "run_case.h"
#include "thread_programs.h"

static volatile int Zero;
static volatile int Sink;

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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  RunCase(instance, Overflow);
  printf("the recursion returned\n");
  return 0;
}
