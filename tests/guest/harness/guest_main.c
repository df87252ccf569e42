/* The guest side of a checksum program: WinMain runs the program, keeps the
   checksum in the exported Checksum, and ends the process with the
   checksum folded into an exit status. Built with TARN_GUEST_RETURNS it
   returns from WinMain instead, for tests that run the guest in process
   and read Checksum afterwards. */
#include <windows.h>

#include "checksum_fold.h"
#include "checksum_program.h"

uint32_t Checksum;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  Checksum = RunProgram();
#ifndef TARN_GUEST_RETURNS
  ExitProcess(FoldChecksum(Checksum));
#endif
  return 0;
}
