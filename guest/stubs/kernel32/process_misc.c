/* Pointer checks, pointer encoding, processor features and the process
   calls a one-program, one-thread system answers itself: it starts no
   other program, has one processor and no console to signal. */
#include "common_calls.h"

#define MEM_COMMIT_STATE 0x1000
#define PAGE_NOACCESS_FLAG 0x01
#define PAGE_GUARD_FLAG 0x100
#define WRITABLE_PROTECTIONS (0x04 | 0x08 | 0x40 | 0x80) /* READWRITE, WRITECOPY and their EXECUTE forms */
#define STILL_ACTIVE_CODE 259
#define ERROR_MOD_NOT_FOUND_CODE 126
#define STD_ERROR 0xFFFFFFF4
#define LOAD_LIBRARY_AS_DATAFILE_FLAG 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH_FLAG 0x00000008
#define GET_MODULE_HANDLE_EX_FLAG_PIN_VALUE 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT_VALUE 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE 0x4

typedef struct {
  void *BaseAddress;
  void *AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
} RegionInfo;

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

/* The processor features as the processor reports them through CPUID. */
static DWORD CpuidFeatures(void) {
  DWORD a = 1, b, c, d;
  __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "=c"(c), "=d"(d));
  return d;
}

BOOL WINAPI IsProcessorFeaturePresent(DWORD feature) {
  DWORD edx = CpuidFeatures();
  switch (feature) {
    case 2: return (edx >> 8) & 1;   /* PF_COMPARE_EXCHANGE_DOUBLE: CX8 */
    case 3: return (edx >> 23) & 1;  /* PF_MMX_INSTRUCTIONS_AVAILABLE */
    case 6: return (edx >> 25) & 1;  /* PF_XMMI_INSTRUCTIONS_AVAILABLE: SSE */
    case 8: return (edx >> 4) & 1;   /* PF_RDTSC_INSTRUCTION_AVAILABLE */
    case 10: return (edx >> 26) & 1; /* PF_XMMI64_INSTRUCTIONS_AVAILABLE: SSE2 */
    case 0: return FALSE;            /* PF_FLOATING_POINT_PRECISION_ERRATA */
    case 1: return !(edx & 1);       /* PF_FLOATING_POINT_EMULATED: no FPU bit */
    default: return FALSE;
  }
}

BOOL WINAPI Beep(DWORD frequency, DWORD duration) {
  (void)frequency;
  (void)duration;
  return TRUE;
}

UINT WINAPI SetHandleCount(UINT count) { return count; }

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD code) {
  if (process != GetCurrentProcess() || code == NULL) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return FALSE;
  }
  *code = STILL_ACTIVE_CODE;
  return TRUE;
}

/* No asynchronous calls can be queued on the one thread: never alerted. */
DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable) {
  (void)alertable;
  Sleep(milliseconds);
  return 0;
}

BOOL WINAPI SetConsoleCtrlHandler(void *handler, BOOL add) {
  (void)handler;
  (void)add;
  return TRUE;
}

BOOL WINAPI GetProcessAffinityMask(HANDLE process, ULONG_PTR *processMask, ULONG_PTR *systemMask) {
  if (process != GetCurrentProcess() || processMask == NULL || systemMask == NULL) {
    SetLastError(ERROR_INVALID_HANDLE_CODE);
    return FALSE;
  }
  *processMask = 1;
  *systemMask = 1;
  return TRUE;
}

/* One line on standard error names what the program wanted to start. */
static void ReportRefusal(LPCWSTR wide, LPCSTR narrow) {
  static const char Head[] = "tarn: the program asked to start \"";
  static const char Tail[] = "\", which is refused: Tarn runs one program\n";
  char line[600];
  int n = 0;
  for (const char *c = Head; *c != 0;) line[n++] = *c++;
  if (narrow != NULL) {
    for (; *narrow != 0 && n < 500; ++narrow) line[n++] = *narrow;
  } else if (wide != NULL) {
    n += TarnNarrowInto(wide, lstrlenW(wide) < 250 ? lstrlenW(wide) : 250, line + n, 500 - n);
  }
  for (const char *c = Tail; *c != 0;) line[n++] = *c++;
  DWORD written;
  WriteFile(GetStdHandle(STD_ERROR), line, (DWORD)n, &written, NULL);
}

BOOL WINAPI CreateProcessA(LPCSTR application, LPSTR commandLine, void *processAttributes, void *threadAttributes,
                           BOOL inherit, DWORD flags, void *environment, LPCSTR folder, void *startup, void *info) {
  (void)processAttributes, (void)threadAttributes, (void)inherit, (void)flags, (void)environment, (void)folder,
      (void)startup, (void)info;
  ReportRefusal(NULL, commandLine != NULL ? commandLine : application);
  SetLastError(ERROR_ACCESS_DENIED_CODE);
  return FALSE;
}

BOOL WINAPI CreateProcessW(LPCWSTR application, LPWSTR commandLine, void *processAttributes, void *threadAttributes,
                           BOOL inherit, DWORD flags, void *environment, LPCWSTR folder, void *startup, void *info) {
  (void)processAttributes, (void)threadAttributes, (void)inherit, (void)flags, (void)environment, (void)folder,
      (void)startup, (void)info;
  ReportRefusal(commandLine != NULL ? commandLine : application, NULL);
  SetLastError(ERROR_ACCESS_DENIED_CODE);
  return FALSE;
}

/* WinExec's result below 32 is the error: ERROR_ACCESS_DENIED. */
UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
  (void)show;
  ReportRefusal(NULL, commandLine);
  SetLastError(ERROR_ACCESS_DENIED_CODE);
  return ERROR_ACCESS_DENIED_CODE;
}

/* A data file would have to be mapped without starting it, which the
   loader does not do: refused rather than started as code. */
static BOOL LoadFlagsAllowed(DWORD flags) {
  if ((flags & ~LOAD_WITH_ALTERED_SEARCH_PATH_FLAG) == 0) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER_CODE);
  return FALSE;
}

HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
  if (file != NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  return LoadFlagsAllowed(flags) ? LoadLibraryA(name) : NULL;
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
  if (file != NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  return LoadFlagsAllowed(flags) ? LoadLibraryW(name) : NULL;
}

/* The image whose allocation holds `address`, when it starts with "MZ". */
static HMODULE ModuleAt(const void *address) {
  RegionInfo region;
  if (VirtualQuery(address, &region, sizeof region) == 0 || region.AllocationBase == NULL) return NULL;
  const BYTE *base = region.AllocationBase;
  if (IsBadReadPtr(base, 2) || base[0] != 'M' || base[1] != 'Z') return NULL;
  return (HMODULE)base;
}

/* A counted handle is taken by loading the module again by its own name. */
static BOOL ModuleHandleEx(DWORD flags, HMODULE module, HMODULE *out) {
  if (out == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  *out = module;
  if (module == NULL) {
    SetLastError(ERROR_MOD_NOT_FOUND_CODE);
    return FALSE;
  }
  if (!(flags & (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT_VALUE | GET_MODULE_HANDLE_EX_FLAG_PIN_VALUE))) {
    WCHAR path[260];
    GetModuleFileNameW(module, path, 260);
    LoadLibraryW(path);
  }
  return TRUE;
}

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE *out) {
  HMODULE module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE) ? ModuleAt(name) : GetModuleHandleW(name);
  return ModuleHandleEx(flags, module, out);
}

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE *out) {
  HMODULE module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE) ? ModuleAt(name) : GetModuleHandleA(name);
  return ModuleHandleEx(flags, module, out);
}

/* The interlocked singly linked lists, on one thread: a plain stack whose
   header counts its entries and changes. */
typedef struct ListEntry {
  struct ListEntry *Next;
} ListEntry;

typedef struct {
  ListEntry *Next;
  WORD Depth;
  WORD Sequence;
} ListHeader;

void WINAPI InitializeSListHead(ListHeader *head) {
  head->Next = NULL;
  head->Depth = 0;
  head->Sequence = 0;
}

ListEntry *WINAPI InterlockedPushEntrySList(ListHeader *head, ListEntry *entry) {
  ListEntry *first = head->Next;
  entry->Next = first;
  head->Next = entry;
  ++head->Depth;
  ++head->Sequence;
  return first;
}

ListEntry *WINAPI InterlockedPopEntrySList(ListHeader *head) {
  ListEntry *first = head->Next;
  if (first == NULL) return NULL;
  head->Next = first->Next;
  --head->Depth;
  ++head->Sequence;
  return first;
}

ListEntry *WINAPI InterlockedFlushSList(ListHeader *head) {
  ListEntry *first = head->Next;
  head->Next = NULL;
  head->Depth = 0;
  return first;
}

WORD WINAPI QueryDepthSList(ListHeader *head) { return head->Depth; }
