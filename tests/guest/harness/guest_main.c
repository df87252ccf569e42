/* The guest side of a checksum program: WinMain runs the program, keeps the
   checksum in the exported Checksum, and ends the process with the
   checksum folded into an exit status. Built with TARN_GUEST_RETURNS it
   returns from WinMain instead, for tests that run the guest in process
   and read Checksum afterwards. */
#include <windows.h>

#include "checksum_program.h"

uint32_t Checksum;

#ifndef TARN_GUEST_RETURNS
/* The xor of the four bytes, moved into 1..249: 0 is what a guest that
   returns without calling ExitProcess leaves, and 250 and up are Tarn's own
   statuses for a guest it had to stop. */
static UINT FoldChecksum(uint32_t sum) {
  uint32_t folded = (sum ^ (sum >> 8) ^ (sum >> 16) ^ (sum >> 24)) & 0xFF;
  return 1 + folded % 249;
}
#endif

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
