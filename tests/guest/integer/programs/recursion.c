/* Recursion: Fibonacci, Ackermann, Euclid, the towers of Hanoi, mutual
   recursion and a recursive-descent expression evaluator. Depths stay
   small: the guest stack is 4096 bytes. */
#include "program.h"

static uint32_t Fibonacci(uint32_t n) { return n < 2 ? n : Fibonacci(n - 1) + Fibonacci(n - 2); }

static uint32_t Ackermann(uint32_t m, uint32_t n) {
  if (m == 0) return n + 1;
  if (n == 0) return Ackermann(m - 1, 1);
  return Ackermann(m - 1, Ackermann(m, n - 1));
}

static uint32_t Gcd(uint32_t a, uint32_t b) { return b == 0 ? a : Gcd(b, a % b); }

static uint32_t HanoiSum;
static void Hanoi(int disks, int from, int to, int via) {
  if (disks == 0) return;
  Hanoi(disks - 1, from, via, to);
  HanoiSum = Mix(HanoiSum, (uint32_t)(from * 3 + to));
  Hanoi(disks - 1, via, to, from);
}

static int IsOdd(uint32_t n);
static int IsEven(uint32_t n) { return n == 0 ? 1 : IsOdd(n - 1); }
static int IsOdd(uint32_t n) { return n == 0 ? 0 : IsEven(n - 1); }

/* expression := term { (+|-) term }; term := factor { (*|/) factor };
   factor := digits | - factor | ( expression ) */
static const char *Cursor;
static int32_t Expression(void);

static int32_t Factor(void) {
  if (*Cursor == '(') {
    ++Cursor;
    int32_t value = Expression();
    ++Cursor; /* ')' */
    return value;
  }
  if (*Cursor == '-') {
    ++Cursor;
    return -Factor();
  }
  int32_t value = 0;
  while (*Cursor >= '0' && *Cursor <= '9') value = value * 10 + (*Cursor++ - '0');
  return value;
}

static int32_t Term(void) {
  int32_t value = Factor();
  while (*Cursor == '*' || *Cursor == '/') {
    char op = *Cursor++;
    int32_t right = Factor();
    value = op == '*' ? value * right : (right == 0 ? 0 : value / right);
  }
  return value;
}

static int32_t Expression(void) {
  int32_t value = Term();
  while (*Cursor == '+' || *Cursor == '-') {
    char op = *Cursor++;
    int32_t right = Term();
    value = op == '+' ? value + right : value - right;
  }
  return value;
}

// clang-format off
static const char *const Expressions[] = {
    "1+2*3",
    "(1+2)*3",
    "100/7-100/-7",
    "-(3*(4+5))/2",
    "((((((1+1)*2)+1)*2)+1)*2)",
    "7-(-7)*(-7)/3",
    "123456/(12-3*4+5)",
};
// clang-format on

uint32_t RunProgram(void) {
  uint32_t sum = CHECKSUM_START;
  for (uint32_t n = 0; n <= 20; ++n) sum = Mix(sum, Fibonacci(n));
  for (uint32_t m = 0; m <= 2; ++m)
    for (uint32_t n = 0; n <= 5; ++n) sum = Mix(sum, Ackermann(m, n));
  sum = Mix(sum, Ackermann(3, 2));
  for (uint32_t a = 1; a < 60; a += 7)
    for (uint32_t b = 1; b < 200; b += 13) sum = Mix(sum, Gcd(a * 37, b * 11));
  HanoiSum = 0;
  Hanoi(9, 0, 2, 1);
  sum = Mix(sum, HanoiSum);
  for (uint32_t n = 0; n < 60; n += 7) sum = Mix(sum, (uint32_t)(IsEven(n) * 2 + IsOdd(n)));
  for (uint32_t i = 0; i < sizeof Expressions / sizeof Expressions[0]; ++i) {
    Cursor = Expressions[i];
    sum = Mix(sum, (uint32_t)Expression());
  }
  return sum;
}
