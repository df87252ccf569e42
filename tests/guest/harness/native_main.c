/* The native build of a checksum program: prints its checksum, whose value
   the guest build must reproduce. */
#include <stdio.h>

#if defined(__i386__)
#include <fpu_control.h>
#endif

#include "checksum_program.h"

int main(void) {
#if defined(__i386__)
  /* The x87 under the double-precision control word, as the emulation
     computes: precision control 53 bits, all exceptions masked, rounding to
     nearest. Programs without floating point are unaffected. */
  fpu_control_t control = 0x027F;
  _FPU_SETCW(control);
#endif
  printf("%08x\n", (unsigned)RunProgram());
  return 0;
}
