/* The values of thread-local storage slots and the ids of the one thread.
   The slots are the thread block's pointer array (FS:[0x2C]), which the
   loader shares for its modules' TLS directories; TlsAlloc and TlsFree are
   the host's, which keeps the record of who holds each slot. As on Windows,
   a value is read and written whoever holds the slot: only the index is
   checked. */
#include "kernel32_internal.h"

#define SLOT_COUNT 1024 /* the thread block's array: one page of pointers */
#define ERROR_INVALID_PARAMETER_CODE 87

static LPVOID *Slots(void) { return (LPVOID *)ReadThreadBlock(0x2C); }

/* Success clears the last error, so that a null value can be told from a
   failure. */
LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= SLOT_COUNT) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  SetLastError(0);
  return Slots()[index];
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= SLOT_COUNT) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  Slots()[index] = value;
  return TRUE;
}

DWORD WINAPI GetCurrentProcessId(void) { return CurrentProcessId(); }
DWORD WINAPI GetCurrentThreadId(void) { return CurrentThreadId(); }
