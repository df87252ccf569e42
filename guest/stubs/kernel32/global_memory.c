/* GlobalAlloc and LocalAlloc and their families, over the process heap.
   A fixed block is its own handle. A moveable one has a handle of its
   own: the address of an entry in the table below plus 4, so it is never
   8-aligned like a heap block's address; the entry holds the block and
   its lock count, and the block starts with its handle, so GlobalHandle
   finds it from the address GlobalLock gave. The local calls are the same
   calls: the two heaps have been one since Win32 began. */
#include "kernel_more.h"

#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define LMEM_DISCARDABLE 0x0F00
#define HEAP_ZERO_MEMORY 0x00000008
#define HEAP_REALLOC_IN_PLACE_ONLY 0x00000010
#define ERROR_DISCARDED_CODE 157

#define MAX_HANDLES 4096
#define HEADER 8 /* the handle, and the heap's 8-byte alignment kept */
#define MAX_LOCKS 0xFF

typedef struct {
  char *block; /* null: discarded, or allocated with size 0 */
  WORD locks;
  WORD used : 1;
  WORD discardable : 1;
} Entry;

static Entry Entries[MAX_HANDLES] __attribute__((aligned(8)));

static Entry *EntryOf(HGLOBAL handle) {
  DWORD value = (DWORD)handle;
  DWORD first = (DWORD)Entries + 4;
  if ((value & 7) != 4 || value < first || (value - first) / sizeof(Entry) >= MAX_HANDLES) return NULL;
  Entry *entry = &Entries[(value - first) / sizeof(Entry)];
  return entry->used ? entry : NULL;
}

static HGLOBAL HandleOf(Entry *entry) { return (HGLOBAL)((char *)entry + 4); }

/* Asks the heap without leaving its last error behind: a probe that finds
   no block is no failure of the call that made it. */
static BOOL IsFixedBlock(HGLOBAL handle) {
  if (handle == NULL) return FALSE;
  DWORD error = GetLastError();
  BOOL found = HeapSize(GetProcessHeap(), 0, handle) != (SIZE_T)-1;
  SetLastError(error);
  return found;
}

/* A moveable block of `bytes` for `entry`, or null. */
static char *NewBlock(Entry *entry, SIZE_T bytes, BOOL zero) {
  if (bytes > 0xFFFFFFFF - HEADER) return NULL;
  char *block = HeapAlloc(GetProcessHeap(), zero ? HEAP_ZERO_MEMORY : 0, bytes + HEADER);
  if (block != NULL) *(HGLOBAL *)block = HandleOf(entry);
  return block;
}

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  BOOL zero = (flags & GMEM_ZEROINIT) != 0;
  if ((flags & GMEM_MOVEABLE) == 0) {
    HGLOBAL block = HeapAlloc(GetProcessHeap(), zero ? HEAP_ZERO_MEMORY : 0, bytes);
    if (block == NULL) SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
    return block;
  }
  for (DWORD i = 0; i < MAX_HANDLES; ++i) {
    Entry *entry = &Entries[i];
    if (entry->used) continue;
    char *block = NULL;
    if (bytes != 0 && (block = NewBlock(entry, bytes, zero)) == NULL) break;
    entry->block = block;
    entry->locks = 0;
    entry->used = 1;
    entry->discardable = (flags & GMEM_DISCARDABLE) != 0;
    return HandleOf(entry);
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  return NULL;
}

LPVOID WINAPI GlobalLock(HGLOBAL handle) {
  Entry *entry = EntryOf(handle);
  if (entry != NULL) {
    if (entry->block == NULL) {
      SetLastError(ERROR_DISCARDED_CODE);
      return NULL;
    }
    if (entry->locks < MAX_LOCKS) ++entry->locks;
    return entry->block + HEADER;
  }
  if (IsFixedBlock(handle)) return handle;
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return NULL;
}

BOOL WINAPI GlobalUnlock(HGLOBAL handle) {
  Entry *entry = EntryOf(handle);
  if (entry != NULL) {
    if (entry->locks == 0) {
      SetLastError(ERROR_NOT_LOCKED_CODE);
      return FALSE;
    }
    if (--entry->locks > 0) return TRUE;
    SetLastError(0);
    return FALSE;
  }
  if (IsFixedBlock(handle)) return TRUE; /* fixed memory has no lock count */
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL handle) {
  Entry *entry = EntryOf(handle);
  if (entry != NULL) {
    if (entry->block != NULL) HeapFree(GetProcessHeap(), 0, entry->block);
    entry->block = NULL;
    entry->used = 0;
    return NULL;
  }
  if (handle != NULL && HeapFree(GetProcessHeap(), 0, handle)) return NULL;
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return handle;
}

SIZE_T WINAPI GlobalSize(HGLOBAL handle) {
  Entry *entry = EntryOf(handle);
  if (entry != NULL) return entry->block == NULL ? 0 : HeapSize(GetProcessHeap(), 0, entry->block) - HEADER;
  SIZE_T size = handle == NULL ? (SIZE_T)-1 : HeapSize(GetProcessHeap(), 0, handle);
  if (size != (SIZE_T)-1) return size;
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return 0;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID memory) {
  if (EntryOf((HGLOBAL)memory) != NULL) return (HGLOBAL)memory;
  if (IsFixedBlock((HGLOBAL)memory)) return (HGLOBAL)memory;
  /* A moveable block's data: its heap block starts HEADER bytes before. */
  char *block = (char *)memory - HEADER;
  if (memory != NULL && IsFixedBlock(block)) {
    Entry *entry = EntryOf(*(HGLOBAL *)block);
    if (entry != NULL && entry->block == block) return HandleOf(entry);
  }
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return NULL;
}

UINT WINAPI GlobalFlags(HGLOBAL handle) {
  Entry *entry = EntryOf(handle);
  if (entry != NULL)
    return entry->locks | (entry->discardable ? GMEM_DISCARDABLE : 0) | (entry->block == NULL ? GMEM_DISCARDED : 0);
  if (IsFixedBlock(handle)) return 0;
  SetLastError(ERROR_INVALID_HANDLE_CODE);
  return GMEM_INVALID_HANDLE;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  HANDLE heap = GetProcessHeap();
  DWORD zero = (flags & GMEM_ZEROINIT) ? HEAP_ZERO_MEMORY : 0;
  Entry *entry = EntryOf(handle);
  if (entry != NULL) {
    if (flags & GMEM_MODIFY) {
      entry->discardable = (flags & GMEM_DISCARDABLE) != 0;
      return handle;
    }
    if (bytes == 0) {
      /* Size 0 discards an unlocked block; a locked one cannot be. */
      if (entry->locks != 0) {
        SetLastError(ERROR_INVALID_PARAMETER_CODE);
        return NULL;
      }
      if (entry->block != NULL) HeapFree(heap, 0, entry->block);
      entry->block = NULL;
      return handle;
    }
    if (entry->block == NULL) {
      if ((entry->block = NewBlock(entry, bytes, zero != 0)) == NULL) goto no_memory;
      return handle;
    }
    if (bytes > 0xFFFFFFFF - HEADER) goto no_memory;
    /* A locked block stays where its pointers point unless the caller allows the move. */
    DWORD inPlace = entry->locks != 0 && (flags & GMEM_MOVEABLE) == 0 ? HEAP_REALLOC_IN_PLACE_ONLY : 0;
    char *block = HeapReAlloc(heap, zero | inPlace, entry->block, bytes + HEADER);
    if (block == NULL) goto no_memory;
    entry->block = block;
    return handle;
  }
  if (!IsFixedBlock(handle)) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return NULL;
  }
  if (flags & GMEM_MODIFY) return handle;
  /* A fixed block moves only when the caller allows it: its address is its handle. */
  HGLOBAL block = HeapReAlloc(heap, zero | ((flags & GMEM_MOVEABLE) ? 0 : HEAP_REALLOC_IN_PLACE_ONLY), handle, bytes);
  if (block != NULL) return block;
no_memory:
  SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
  return NULL;
}

/* The local calls: LMEM_* flags have the GMEM_* values but for the
   discardable bits. */
static UINT GlobalFlagsOfLocal(UINT flags) {
  return (flags & ~LMEM_DISCARDABLE) | ((flags & LMEM_DISCARDABLE) ? GMEM_DISCARDABLE : 0);
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(GlobalFlagsOfLocal(flags), bytes); }
HLOCAL WINAPI LocalFree(HLOCAL handle) { return GlobalFree(handle); }
LPVOID WINAPI LocalLock(HLOCAL handle) { return GlobalLock(handle); }
BOOL WINAPI LocalUnlock(HLOCAL handle) { return GlobalUnlock(handle); }
SIZE_T WINAPI LocalSize(HLOCAL handle) { return GlobalSize(handle); }
HLOCAL WINAPI LocalHandle(LPCVOID memory) { return GlobalHandle(memory); }

HLOCAL WINAPI LocalReAlloc(HLOCAL handle, SIZE_T bytes, UINT flags) {
  return GlobalReAlloc(handle, bytes, GlobalFlagsOfLocal(flags));
}

UINT WINAPI LocalFlags(HLOCAL handle) {
  UINT flags = GlobalFlags(handle);
  return (flags & ~GMEM_DISCARDABLE) | ((flags & GMEM_DISCARDABLE) ? LMEM_DISCARDABLE : 0);
}
