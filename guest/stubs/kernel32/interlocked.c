/* The interlocked calls: one thread, so plain reads and writes are atomic
   already; the results are those Windows gives. */
#include "kernel32_internal.h"

LONG WINAPI InterlockedIncrement(LONG volatile *value) { return ++*value; }
LONG WINAPI InterlockedDecrement(LONG volatile *value) { return --*value; }

LONG WINAPI InterlockedExchange(LONG volatile *target, LONG value) {
  LONG old = *target;
  *target = value;
  return old;
}

LONG WINAPI InterlockedExchangeAdd(LONG volatile *target, LONG value) {
  LONG old = *target;
  *target = old + value;
  return old;
}

LONG WINAPI InterlockedCompareExchange(LONG volatile *target, LONG exchange, LONG comparand) {
  LONG old = *target;
  if (old == comparand) *target = exchange;
  return old;
}
