/* The guest side of a floating-point test program: WinMain runs it, keeps
   the checksum in the exported Checksum and ends the process with its low
   byte as the exit code. Built with FP_GUEST_RETURNS it returns from WinMain
   instead, for the tests that run the guest in process and read Checksum. */
#include <windows.h>

#include "programs/fp_program.h"

unsigned Checksum;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  Checksum = RunProgram();
#ifndef FP_GUEST_RETURNS
  ExitProcess(Checksum & 0xFF);
#endif
  return 0;
}
