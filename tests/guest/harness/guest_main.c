/* The guest side of a checksum program: WinMain runs the program, keeps the
   checksum in the exported Checksum, writes it to the debug output and ends
   the process with the checksum folded into an exit status. Built with
   TARN_GUEST_RETURNS it returns from WinMain instead, for tests that run the
   guest in process and read Checksum afterwards. */
#include <windows.h>

#include "checksum_fold.h"
#include "checksum_program.h"

uint32_t Checksum;

#ifndef TARN_GUEST_RETURNS
/* "checksum 0x0123abcd": an exit status holds one byte of it, the test of
   the tarn binary reads all four here. */
static void ReportChecksum(uint32_t sum) {
  static const char Digits[] = "0123456789abcdef";
  char line[] = "checksum 0x00000000\n";
  for (int i = 0; i < 8; ++i) line[11 + i] = Digits[(sum >> (28 - 4 * i)) & 0xF];
  OutputDebugStringA(line);
}
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  Checksum = RunProgram();
#ifndef TARN_GUEST_RETURNS
  ReportChecksum(Checksum);
  ExitProcess(FoldChecksum(Checksum));
#endif
  return 0;
}
