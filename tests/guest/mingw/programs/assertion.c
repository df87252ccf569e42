/* A failed assert: msvcrt's report on standard error, then abort's exit
   code 3, with the output written so far still written out. */
#include <assert.h>
#include <stdio.h>

int main(void) {
  int count = 3;
  puts("before the assert");
  assert(count == 2);
  puts("not reached");
  return 0;
}
