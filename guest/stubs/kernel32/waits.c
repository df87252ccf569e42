/* The waits on the one guest thread, over semaphores and events. Nothing
   else can signal an object while its only thread waits, so a wait that
   finds nothing signalled ends at once: with a timeout, the clock moves on
   by it and the wait times out; without one, it could never end, and it
   fails with a report on the debug output instead of hanging the program.
   user32.dll's message waits build on these. */
#include "kernel_more.h"

#define MAXIMUM_WAIT_OBJECTS 64

/* Take with TakeSemaphore's results, for either kind of object. */
static int Take(HANDLE handle, BOOL take) {
  int result = TakeSemaphore(handle, take);
  return result >= 0 ? result : TakeEvent(handle, take);
}

static DWORD NeverEnds(const char *report) {
  OutputDebugStringA(report);
  SetLastError(ERROR_POSSIBLE_DEADLOCK_CODE);
  return WAIT_FAILED;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  int taken = Take(handle, TRUE);
  if (taken < 0) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return WAIT_FAILED;
  }
  if (taken > 0) return WAIT_OBJECT_0;
  if (milliseconds != INFINITE) {
    Sleep(milliseconds);
    return WAIT_TIMEOUT;
  }
  if (TakeSemaphore(handle, FALSE) >= 0)
    return NeverEnds(
        "tarn: WaitForSingleObject without a timeout on a semaphore of count 0, which no other "
        "thread can release: the wait fails instead of hanging\n");
  return NeverEnds(
      "tarn: WaitForSingleObject without a timeout on an event that is not set, which no other "
      "thread can set: the wait fails instead of hanging\n");
}

/* WAIT_OBJECT_0 + the object that ended the wait (the first signalled one,
   or 0 for all of them), taking what it ends with; WAIT_TIMEOUT when none
   can; WAIT_FAILED for a bad handle. */
static DWORD TakeReady(DWORD count, const HANDLE *handles, BOOL waitAll) {
  DWORD ready = 0;
  for (DWORD i = 0; i < count; ++i) {
    int state = Take(handles[i], FALSE);
    if (state < 0) {
      SetLastError(ERROR_INVALID_HANDLE_CODE);
      return WAIT_FAILED;
    }
    ready += state;
  }
  if (count == 0 || ready == 0 || (waitAll && ready < count)) return WAIT_TIMEOUT;
  for (DWORD i = 0; i < count; ++i) {
    if (Take(handles[i], TRUE) > 0 && !waitAll) return WAIT_OBJECT_0 + i;
  }
  return WAIT_OBJECT_0;
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return WAIT_FAILED;
  }
  DWORD result = TakeReady(count, handles, waitAll);
  if (result != WAIT_TIMEOUT) return result;
  if (milliseconds != INFINITE) {
    Sleep(milliseconds);
    return WAIT_TIMEOUT;
  }
  return NeverEnds(
      "tarn: WaitForMultipleObjects without a timeout on objects that are not signalled, which no "
      "other thread can signal: the wait fails instead of hanging\n");
}
