/* The runtime's reports of a program's own faults: a failed assert and a
   pure virtual call. Both end the program as msvcrt does, through abort's
   exit code 3. */
#include "crt_internal.h"

__attribute__((noreturn)) void abort(void);

static void PutDecimal(unsigned value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  char text[12];
  int used = 0;
  while (n > 0) text[used++] = digits[--n];
  text[used] = 0;
  WriteStandardError(text);
}

/* "Assertion failed: expression, file name, line n", as msvcrt prints it for
   a program without a console. */
__attribute__((noreturn)) void _assert(const char *expression, const char *file, unsigned line) {
  fflush(NULL);
  WriteStandardError("Assertion failed: ");
  WriteStandardError(expression);
  WriteStandardError(", file ");
  WriteStandardError(file);
  WriteStandardError(", line ");
  PutDecimal(line);
  WriteStandardError("\n");
  abort();
}

static void Narrow(const wchar_t *text, char *out, size_t size) {
  size_t n = 0;
  for (; n + 1 < size && text[n] != 0; ++n) out[n] = text[n] < 0x100 ? (char)text[n] : '?';
  out[n] = 0;
}

__attribute__((noreturn)) void _wassert(const wchar_t *expression, const wchar_t *file, unsigned line) {
  char narrowExpression[256], narrowFile[260];
  Narrow(expression, narrowExpression, sizeof narrowExpression);
  Narrow(file, narrowFile, sizeof narrowFile);
  _assert(narrowExpression, narrowFile, line);
}

/* A call of a pure virtual function: runtime error R6025. */
__attribute__((noreturn)) void _amsg_exit(int number);
void _purecall(void) { _amsg_exit(25); }
