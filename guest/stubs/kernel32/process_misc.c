/* Processor features and the process calls a one-program, one-thread
   system answers itself: it starts no other program, has one processor and
   no console to signal; and the singly linked lists, which need no locking
   on one thread. */
#include "common_calls.h"

#define STILL_ACTIVE_CODE 259
#define STD_ERROR 0xFFFFFFF4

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
