/* The clock calls of the C runtime and of timing code, on the system's
   virtual clock, which counts milliseconds: the performance counter runs at
   1000 per second (a frequency Windows allows), and file times are the
   system time in 100 ns units since 1601. */
#include "kernel32_internal.h"

typedef struct {
  DWORD LowPart;
  LONG HighPart;
} LargeInteger;

typedef struct {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FileTime;

/* The tick count wraps at 2^32 ms; the counter must not, so the wraps it
   has seen are counted. Calls come more often than every 49 days. */
static DWORD LastTick;
static DWORD Wraps;

BOOL WINAPI QueryPerformanceCounter(LargeInteger *counter) {
  DWORD tick = GetTickCount();
  if (tick < LastTick) ++Wraps;
  LastTick = tick;
  counter->LowPart = tick;
  counter->HighPart = (LONG)Wraps;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LargeInteger *frequency) {
  frequency->LowPart = 1000;
  frequency->HighPart = 0;
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME *system, FileTime *file);

void WINAPI GetSystemTimeAsFileTime(FileTime *time) {
  SYSTEMTIME t;
  GetSystemTime(&t);
  SystemTimeToFileTime(&t, time);
}
