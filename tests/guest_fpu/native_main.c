/* The native build of a floating-point test program: the x87 under the
   double-precision control word, as the emulation computes, prints the
   checksum the guest build must reproduce. */
#include <fpu_control.h>
#include <stdio.h>

#include "programs/fp_program.h"

int main(void) {
  /* Precision control 53 bits, all exceptions masked, rounding to nearest. */
  fpu_control_t control = 0x027F;
  _FPU_SETCW(control);
  printf("%08x\n", RunProgram());
  return 0;
}
