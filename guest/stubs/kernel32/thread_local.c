/* Thread-local storage slots and the ids of the one thread. The slots are
   the thread block's pointer array (FS:[0x2C]); which of them are taken is
   the process block's bitmap at offset 0x44, two doublewords, bit i for
   slot i, as Windows keeps it. The loader sets the bits of the slots it
   gives images' TLS directories, so TlsAlloc never hands those out. Slots
   0 to 63 are allocated, the count Windows guarantees. */
#include "kernel32_internal.h"

#define ALLOCATED_SLOTS 64
#define ERROR_INVALID_PARAMETER_CODE 87
#define ERROR_NO_MORE_ITEMS_CODE 259

static DWORD *SlotBitmap(void) { return (DWORD *)(ReadThreadBlock(0x30) + 0x44); }
static LPVOID *Slots(void) { return (LPVOID *)ReadThreadBlock(0x2C); }

static BOOL SlotTaken(DWORD index) {
  return index < ALLOCATED_SLOTS && (SlotBitmap()[index / 32] & (1u << (index % 32))) != 0;
}

DWORD WINAPI TlsAlloc(void) {
  DWORD *bitmap = SlotBitmap();
  for (DWORD index = 0; index < ALLOCATED_SLOTS; ++index) {
    if (SlotTaken(index)) continue;
    bitmap[index / 32] |= 1u << (index % 32);
    Slots()[index] = NULL; /* a fresh slot reads as null */
    return index;
  }
  SetLastError(ERROR_NO_MORE_ITEMS_CODE);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
  if (!SlotTaken(index)) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  SlotBitmap()[index / 32] &= ~(1u << (index % 32));
  Slots()[index] = NULL;
  return TRUE;
}

/* Success clears the last error, so that a null value can be told from a
   failure. */
LPVOID WINAPI TlsGetValue(DWORD index) {
  if (!SlotTaken(index)) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  SetLastError(0);
  return Slots()[index];
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (!SlotTaken(index)) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  Slots()[index] = value;
  return TRUE;
}

DWORD WINAPI GetCurrentProcessId(void) { return CurrentProcessId(); }
DWORD WINAPI GetCurrentThreadId(void) { return CurrentThreadId(); }
