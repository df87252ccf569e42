/* Semaphores on the one guest thread; the waits are in waits.c. Handles
   are the guest's own values, far above the host's file handles, and
   CloseHandle (close_handle.c) gives them back. */
#include "kernel_more.h"

#define MAX_SEMAPHORES 256
#define FIRST_HANDLE 0x7FF00000u
#define ERROR_TOO_MANY_POSTS_CODE 298

typedef struct {
  BOOL used;
  LONG count;
  LONG maximum;
} Semaphore;

static Semaphore Semaphores[MAX_SEMAPHORES];

static Semaphore *Find(HANDLE handle) {
  int slot = HandleSlot(handle, FIRST_HANDLE, MAX_SEMAPHORES);
  return slot >= 0 && Semaphores[slot].used ? &Semaphores[slot] : NULL;
}

static HANDLE Create(LONG initial, LONG maximum) {
  if (maximum <= 0 || initial < 0 || initial > maximum) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  for (DWORD i = 0; i < MAX_SEMAPHORES; ++i) {
    if (Semaphores[i].used) continue;
    Semaphores[i].used = TRUE;
    Semaphores[i].count = initial;
    Semaphores[i].maximum = maximum;
    SetLastError(0);
    return SlotHandle(FIRST_HANDLE, i);
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  return NULL;
}

/* Named semaphores are not shared with anything: there is one process. */
HANDLE WINAPI CreateSemaphoreW(LPVOID attributes, LONG initial, LONG maximum, LPCWSTR name) {
  (void)attributes;
  (void)name;
  return Create(initial, maximum);
}

HANDLE WINAPI CreateSemaphoreA(LPVOID attributes, LONG initial, LONG maximum, LPCSTR name) {
  (void)attributes;
  (void)name;
  return Create(initial, maximum);
}

BOOL WINAPI ReleaseSemaphore(HANDLE handle, LONG release, LONG *previous) {
  Semaphore *semaphore = Find(handle);
  if (semaphore == NULL) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return FALSE;
  }
  if (release <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  if (release > semaphore->maximum - semaphore->count) {
    SetLastError(ERROR_TOO_MANY_POSTS_CODE);
    return FALSE;
  }
  if (previous != NULL) *previous = semaphore->count;
  semaphore->count += release;
  return TRUE;
}

BOOL CloseSemaphore(HANDLE handle) {
  Semaphore *semaphore = Find(handle);
  if (semaphore == NULL) return FALSE;
  semaphore->used = FALSE;
  return TRUE;
}

int TakeSemaphore(HANDLE handle, BOOL take) {
  Semaphore *semaphore = Find(handle);
  if (semaphore == NULL) return -1;
  if (semaphore->count == 0) return 0;
  if (take) semaphore->count -= 1;
  return 1;
}
