/* The C start-up and exit as programs lean on them: main's arguments, the
   atexit handlers run last registered first, output still in the buffer
   written out at exit, and the code of an exit() called deep inside. */
#include <stdio.h>
#include <stdlib.h>

static int Calls;

static void First(void) { printf("atexit: first registered, run last (%d)\n", ++Calls); }
static void Second(void) { printf("atexit: second registered, run first (%d)\n", ++Calls); }

static void Finish(int depth, int code) {
  if (depth > 0) {
    Finish(depth - 1, code);
    return;
  }
  printf("leaving from depth 0 with %d\n", code);
  exit(code);
}

int main(int argc, char** argv) {
  printf("argc %d, argv[argc] %s\n", argc, argv[argc] == NULL ? "null" : "set");
  if (atexit(First) != 0 || atexit(Second) != 0) return 1;
  fputs("to standard error\n", stderr);
  Finish(5, 42);
  return 2;
}
