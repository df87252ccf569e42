/* setjmp and longjmp as C programs use them for errors: a jump out of
   nested calls back to the point of recovery, the value it carries, and
   locals that survive it. */
#include <setjmp.h>
#include <stdio.h>

static jmp_buf Recovery;
static int Depth;

static void Descend(int level, int failAt) {
  ++Depth;
  if (level == failAt) longjmp(Recovery, level * 10);
  Descend(level + 1, failAt);
}

int main(void) {
  volatile int attempts = 0;
  for (int failAt = 1; failAt <= 3; ++failAt) {
    Depth = 0;
    int code = setjmp(Recovery);
    if (code == 0) {
      ++attempts;
      Descend(0, failAt);
      puts("not reached");
    } else {
      printf("recovered with %d after %d calls\n", code, Depth);
    }
  }
  static jmp_buf zero;
  volatile int value = setjmp(zero);
  if (value == 0) longjmp(zero, 0);
  printf("longjmp with 0 makes setjmp return %d\n", value);
  printf("%d attempts\n", attempts);
  return attempts;
}
