/* The native build of a checksum program, for x86 hosts: prints its
   checksum, which the program's row in its folder's table must hold. */
#include <fpu_control.h>
#include <stdio.h>

#include "checksum_program.h"

int main(void) {
  /* The x87 under the double-precision control word, as the emulation
     computes: precision control 53 bits, all exceptions masked, rounding to
     nearest. Programs without floating point are unaffected. */
  fpu_control_t control = 0x027F;
  _FPU_SETCW(control);
  printf("%08x\n", (unsigned)RunProgram());
  return 0;
}
