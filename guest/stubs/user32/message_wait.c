/* MsgWaitForMultipleObjects(Ex): kernel32's waits on the one thread's
   semaphores and events, ended also by input of the kinds asked for. The
   host waits for that input on the virtual clock, which jumps to the next
   timer, script event or the timeout when nothing else can happen. */
#define WINUSERAPI
#include <windows.h>

#define MAXIMUM_WAIT_OBJECTS 64
#define MWMO_WAITALL 0x0001
#define MWMO_ALERTABLE 0x0002
#define MWMO_INPUTAVAILABLE 0x0004
#define ERROR_INVALID_PARAMETER_CODE 87
#define ERROR_POSSIBLE_DEADLOCK_CODE 1131

WINBASEAPI DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL waitAll, DWORD milliseconds);
WINBASEAPI BOOL WINAPI TarnWaitForInput(DWORD wakeMask, DWORD milliseconds);

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE *handles, DWORD milliseconds, DWORD wakeMask,
                                         DWORD flags) {
  if (count >= MAXIMUM_WAIT_OBJECTS || (count != 0 && handles == NULL) ||
      (flags & ~(MWMO_WAITALL | MWMO_ALERTABLE | MWMO_INPUTAVAILABLE)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return WAIT_FAILED;
  }
  /* The objects first, without waiting: only this thread could signal them. */
  if (count != 0) {
    DWORD result = WaitForMultipleObjects(count, handles, (flags & MWMO_WAITALL) != 0, 0);
    if (result != WAIT_TIMEOUT) return result;
  }
  if (wakeMask == 0) {
    if (milliseconds != INFINITE) {
      Sleep(milliseconds);
      return WAIT_TIMEOUT;
    }
    OutputDebugStringA(
        "tarn: MsgWaitForMultipleObjects without a timeout, with no input to wait for and objects "
        "that are not signalled: the wait fails instead of hanging\n");
    SetLastError(ERROR_POSSIBLE_DEADLOCK_CODE);
    return WAIT_FAILED;
  }
  /* Queued input ends the wait whether or not it was there before: the
     loops that call this have just emptied the queue. */
  return TarnWaitForInput(wakeMask, milliseconds) ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE *handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}
