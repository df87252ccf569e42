/* The native build of a test program: prints its checksum, whose value the
   guest build must reproduce. */
#include <stdio.h>

#include "programs/program.h"

int main(void) {
  printf("%08x\n", (unsigned)RunProgram());
  return 0;
}
