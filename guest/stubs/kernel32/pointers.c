/* Pointer checks, by what VirtualQuery says of each region of the range,
   and pointer encoding. */
#include "common_calls.h"

#define MEM_COMMIT_STATE 0x1000
#define PAGE_NOACCESS_FLAG 0x01
#define PAGE_GUARD_FLAG 0x100
#define WRITABLE_PROTECTIONS (0x04 | 0x08 | 0x40 | 0x80) /* READWRITE, WRITECOPY and their EXECUTE forms */

/* Whether every page of [start, start + size) is committed and allows the
   access: region by region, as VirtualQuery reports them. */
static BOOL RangeAllows(const void *start, ULONG_PTR size, BOOL write) {
  ULONG_PTR at = (ULONG_PTR)start;
  ULONG_PTR last = at + size - 1;
  if (last < at) return FALSE; /* wraps past the end of memory */
  for (;;) {
    RegionInfo region;
    if (VirtualQuery((const void *)at, &region, sizeof region) == 0) return FALSE;
    if (region.State != MEM_COMMIT_STATE || (region.Protect & (PAGE_NOACCESS_FLAG | PAGE_GUARD_FLAG)) ||
        region.Protect == 0 || (write && !(region.Protect & WRITABLE_PROTECTIONS))) {
      return FALSE;
    }
    ULONG_PTR end = (ULONG_PTR)region.BaseAddress + region.RegionSize;
    if (end == 0 || end > last) return TRUE;
    at = end;
  }
}

BOOL WINAPI IsBadReadPtr(const void *p, ULONG_PTR size) { return size != 0 && !RangeAllows(p, size, FALSE); }
BOOL WINAPI IsBadWritePtr(void *p, ULONG_PTR size) { return size != 0 && !RangeAllows(p, size, TRUE); }
BOOL WINAPI IsBadCodePtr(FARPROC p) { return !RangeAllows((const void *)p, 1, FALSE); }

/* The string is read up to its terminator or `max` units, a page at a time. */
static BOOL BadString(const void *p, ULONG_PTR max, ULONG_PTR unit) {
  if (max == 0) return FALSE;
  const BYTE *at = p;
  for (ULONG_PTR n = 0; n < max; ++n, at += unit) {
    if (n == 0 || ((ULONG_PTR)at & 0xFFF) < unit) {
      if (!RangeAllows(at, unit, FALSE)) return TRUE;
    }
    if (unit == 1 ? *at == 0 : *(const WCHAR *)at == 0) return FALSE;
  }
  return FALSE;
}

BOOL WINAPI IsBadStringPtrA(LPCSTR p, ULONG_PTR max) { return BadString(p, max, 1); }
BOOL WINAPI IsBadStringPtrW(LPCWSTR p, ULONG_PTR max) { return BadString(p, max, 2); }

void WINAPI DebugBreak(void) { __asm__ volatile("int3"); }

/* Reversible: XOR with a cookie, then a rotation by its low bits. The
   process cookie comes from the clock at first use, so encoded pointers
   differ from run to run as on Windows; the system one is fixed. */
static DWORD ProcessCookie;

static DWORD Rotate(DWORD v, unsigned n) { return n == 0 ? v : (v >> n) | (v << (32 - n)); }

static void *Encode(void *p, DWORD cookie) { return (void *)Rotate((DWORD)p ^ cookie, cookie & 31); }
static void *Decode(void *p, DWORD cookie) {
  unsigned n = cookie & 31;
  return (void *)(Rotate((DWORD)p, n == 0 ? 0 : 32 - n) ^ cookie);
}

static DWORD Cookie(void) {
  if (ProcessCookie == 0) ProcessCookie = (GetTickCount() * 2654435761u) ^ 0x5A3C96E1u ^ CurrentProcessId();
  if (ProcessCookie == 0) ProcessCookie = 0x5A3C96E1u;
  return ProcessCookie;
}

#define SYSTEM_COOKIE 0x3B9ACA07u

void *WINAPI EncodePointer(void *p) { return Encode(p, Cookie()); }
void *WINAPI DecodePointer(void *p) { return Decode(p, Cookie()); }
void *WINAPI EncodeSystemPointer(void *p) { return Encode(p, SYSTEM_COOKIE); }
void *WINAPI DecodeSystemPointer(void *p) { return Decode(p, SYSTEM_COOKIE); }
