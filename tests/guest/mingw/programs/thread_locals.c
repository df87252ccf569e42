/* Thread-local variables as C programs declare them (__thread): MinGW's
   runtime keeps them in kernel32 TLS slots, made on first use, each
   starting from its initial value. */
#include <stdio.h>
#include <string.h>

static __thread int counter = 5;
static __thread char name[16] = "initial";
static __thread double history[4];

static int Bump(int by) {
  counter += by;
  history[counter % 4] += by;
  return counter;
}

int main(void) {
  for (int i = 1; i <= 6; ++i) Bump(i);
  strcat(name, "+changed");
  printf("counter %d, name %s, history %.0f %.0f %.0f %.0f\n", counter, name, history[0], history[1], history[2],
         history[3]);
  return counter;
}
