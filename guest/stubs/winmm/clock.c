/* The multimedia clock: kernel32's tick count, which counts the virtual
   clock's milliseconds, so that timeGetTime and GetTickCount never disagree.
   Periods change nothing: the clock already counts single milliseconds. */
#define WINMMAPI
#include <mmsystem.h>

DWORD WINAPI timeGetTime(void) { return GetTickCount(); }

MMRESULT WINAPI timeGetSystemTime(LPMMTIME time, UINT size) {
  if (time == NULL || size < sizeof(MMTIME)) return TIMERR_STRUCT;
  time->wType = TIME_MS;
  time->u.ms = GetTickCount();
  return TIMERR_NOERROR;
}

/* The delays timeSetEvent takes. */
MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (caps == NULL || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = 1;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

MMRESULT WINAPI timeEndPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }
