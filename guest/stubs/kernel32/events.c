/* Events on the one guest thread. Only the thread that waits could set an
   event, so setting one wakes nobody: a manual-reset event stays set until
   it is reset, an auto-reset one until a wait takes it, and PulseEvent,
   which would release the threads already waiting, finds none and leaves
   the event reset. CloseHandle (close_handle.c) gives an event back. */
#include "kernel_more.h"

#define MAX_EVENTS 256
#define FIRST_EVENT 0x7FE00000u

typedef struct {
  BOOL used;
  BOOL manualReset;
  BOOL set;
} Event;

static Event Events[MAX_EVENTS];

static Event *Find(HANDLE handle) {
  int slot = HandleSlot(handle, FIRST_EVENT, MAX_EVENTS);
  return slot >= 0 && Events[slot].used ? &Events[slot] : NULL;
}

/* Named events are not shared with anything: there is one process. */
static HANDLE Create(BOOL manualReset, BOOL initialState) {
  for (DWORD i = 0; i < MAX_EVENTS; ++i) {
    if (Events[i].used) continue;
    Events[i].used = TRUE;
    Events[i].manualReset = manualReset;
    Events[i].set = initialState;
    SetLastError(0);
    return SlotHandle(FIRST_EVENT, i);
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  return NULL;
}

HANDLE WINAPI CreateEventW(LPVOID attributes, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  (void)attributes;
  (void)name;
  return Create(manualReset, initialState);
}

HANDLE WINAPI CreateEventA(LPVOID attributes, BOOL manualReset, BOOL initialState, LPCSTR name) {
  (void)attributes;
  (void)name;
  return Create(manualReset, initialState);
}

static BOOL SetState(HANDLE handle, BOOL set) {
  Event *event = Find(handle);
  if (event == NULL) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return FALSE;
  }
  event->set = set;
  return TRUE;
}

BOOL WINAPI SetEvent(HANDLE handle) { return SetState(handle, TRUE); }
BOOL WINAPI ResetEvent(HANDLE handle) { return SetState(handle, FALSE); }
BOOL WINAPI PulseEvent(HANDLE handle) { return SetState(handle, FALSE); }

BOOL CloseEvent(HANDLE handle) {
  Event *event = Find(handle);
  if (event == NULL) return FALSE;
  event->used = FALSE;
  return TRUE;
}

int TakeEvent(HANDLE handle, BOOL take) {
  Event *event = Find(handle);
  if (event == NULL) return -1;
  if (!event->set) return 0;
  if (take && !event->manualReset) event->set = FALSE;
  return 1;
}
