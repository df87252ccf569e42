/* signal, raise and abort with msvcrt's signals. Nothing in this system
   raises a signal by itself: a handler runs only through raise and abort. */
#include "crt_internal.h"

typedef void(__cdecl *SignalHandler)(int);

#define SIG_DFL ((SignalHandler)0)
#define SIG_IGN ((SignalHandler)1)
#define SIG_ERR ((SignalHandler)-1)

#define SIGINT 2
#define SIGILL 4
#define SIGABRT_COMPAT 6
#define SIGFPE 8
#define SIGSEGV 11
#define SIGTERM 15
#define SIGBREAK 21
#define SIGABRT 22

/* clang-format off */
static const int Signals[] = {SIGINT, SIGILL, SIGABRT_COMPAT, SIGFPE, SIGSEGV, SIGTERM, SIGBREAK, SIGABRT};
/* clang-format on */
static SignalHandler Handlers[sizeof Signals / sizeof Signals[0]];

/* The handler slot of a signal; SIGABRT_COMPAT is SIGABRT. Null for a
   number msvcrt does not know. */
static SignalHandler *Slot(int signal) {
  if (signal == SIGABRT_COMPAT) signal = SIGABRT;
  for (unsigned i = 0; i < sizeof Signals / sizeof Signals[0]; ++i)
    if (Signals[i] == signal) return &Handlers[i];
  return NULL;
}

SignalHandler signal(int number, SignalHandler handler) {
  SignalHandler *slot = Slot(number);
  /* SIG_ERR is no handler, and msvcrt refuses it. */
  if (slot == NULL || handler == SIG_ERR) {
    errno = EINVAL;
    return SIG_ERR;
  }
  SignalHandler previous = *slot;
  *slot = handler;
  return previous;
}

/* The default action ends the program with exit code 3, as msvcrt's does. */
int raise(int number) {
  SignalHandler *slot = Slot(number);
  if (slot == NULL) {
    errno = EINVAL;
    return -1;
  }
  SignalHandler handler = *slot;
  if (handler == SIG_IGN) return 0;
  if (handler == SIG_DFL) _exit(3);
  /* A handler runs once: the default comes back first, as in msvcrt. */
  if (number != SIGFPE) *slot = SIG_DFL;
  handler(number);
  return 0;
}

__attribute__((noreturn)) void abort(void) {
  SignalHandler *slot = Slot(SIGABRT);
  if (*slot == SIG_DFL) {
    WriteStandardError(
        "\r\nThis application has requested the Runtime to terminate it in an unusual way.\n"
        "Please contact the application's support team for more information.\r\n");
  } else {
    raise(SIGABRT);
  }
  _exit(3);
}
