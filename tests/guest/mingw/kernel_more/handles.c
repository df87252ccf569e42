/* Old-style memory handles and the one thread's events, as programs of the
   clipboard and DDE era use them: moveable blocks locked and unlocked, a
   handle found again from its pointer, blocks that grow, discarded blocks,
   fixed blocks; events set and reset, and waits on several objects. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void Say(const char *what, DWORD result) {
  DWORD error = GetLastError();
  printf("%s: %lx, error %lu\n", what, result, error);
}

int main(void) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  char *locked = GlobalLock(moveable);
  printf("moveable: handle is not the pointer: %s, zero: %s, size %lu, flags 0x%x\n",
         (void *)moveable != locked ? "yes" : "no", locked[0] == 0 && locked[99] == 0 ? "yes" : "no",
         (unsigned long)GlobalSize(moveable), GlobalFlags(moveable));
  strcpy(locked, "kept across a move");
  char *again = GlobalLock(moveable);
  SetLastError(1234);
  HGLOBAL found = GlobalHandle(locked);
  printf("locked twice: same pointer %s, flags 0x%x, handle from pointer: %s, error %lu\n",
         again == locked ? "yes" : "no", GlobalFlags(moveable), found == moveable ? "yes" : "no", GetLastError());
  SetLastError(1234);
  BOOL still = GlobalUnlock(moveable);
  Say("first unlock", still);
  SetLastError(1234);
  Say("second unlock", GlobalUnlock(moveable));
  Say("third unlock", GlobalUnlock(moveable));

  HGLOBAL grown = GlobalReAlloc(moveable, 100000, GMEM_MOVEABLE);
  char *moved = GlobalLock(grown);
  printf("grown: same handle %s, size %lu, text \"%s\"\n", grown == moveable ? "yes" : "no",
         (unsigned long)GlobalSize(grown), moved);
  GlobalUnlock(grown);
  GlobalReAlloc(grown, 0, GMEM_MOVEABLE);
  SetLastError(0);
  printf("discarded: flags 0x%x, size %lu, lock %p\n", GlobalFlags(grown), (unsigned long)GlobalSize(grown),
         GlobalLock(grown));
  printf("free: %s\n", GlobalFree(grown) == NULL ? "done" : "refused");
  Say("free again gives the handle back", GlobalFree(grown) == grown);

  char *fixed = GlobalAlloc(GPTR, 16);
  printf("fixed: lock gives it %s, handle %s, flags 0x%x, unlock %d, size %lu\n",
         GlobalLock(fixed) == fixed ? "yes" : "no", GlobalHandle(fixed) == fixed ? "yes" : "no", GlobalFlags(fixed),
         GlobalUnlock(fixed), (unsigned long)GlobalSize(fixed));
  printf("free fixed: %s\n", GlobalFree(fixed) == NULL ? "done" : "refused");
  HLOCAL local = LocalAlloc(LHND, 40);
  char *localText = LocalLock(local);
  printf("local moveable: handle apart %s, zero %s, flags 0x%x, size %lu\n", (void *)local != localText ? "yes" : "no",
         localText[39] == 0 ? "yes" : "no", LocalFlags(local), (unsigned long)LocalSize(local));
  LocalUnlock(local);
  HLOCAL localGrown = LocalReAlloc(local, 4000, LMEM_MOVEABLE);
  SIZE_T localSize = LocalSize(localGrown);
  printf("local grown: same handle %s, %lu, freed %s\n", localGrown == local ? "yes" : "no",
         (unsigned long)localSize, LocalFree(localGrown) == NULL ? "yes" : "no");

  HANDLE manual = CreateEventA(NULL, TRUE, FALSE, NULL);
  HANDLE automatic = CreateEventW(NULL, FALSE, TRUE, NULL);
  HANDLE semaphore = CreateSemaphoreA(NULL, 0, 5, NULL);
  HANDLE all[3] = {manual, automatic, semaphore};
  Say("wait for any", WaitForMultipleObjects(3, all, FALSE, 0));
  Say("any, the automatic one taken", WaitForMultipleObjects(3, all, FALSE, 50));
  SetEvent(manual);
  ReleaseSemaphore(semaphore, 1, NULL);
  Say("any, the manual one", WaitForMultipleObjects(3, all, FALSE, 0));
  Say("all, the automatic one reset", WaitForMultipleObjects(3, all, TRUE, 0));
  SetEvent(automatic);
  Say("all", WaitForMultipleObjects(3, all, TRUE, 0));
  Say("manual still set", WaitForSingleObject(manual, 0));
  Say("semaphore taken by all", WaitForSingleObject(semaphore, 0));
  ResetEvent(manual);
  Say("manual reset", WaitForSingleObject(manual, 0));
  SetEvent(automatic);
  PulseEvent(automatic);
  Say("pulsed", WaitForSingleObject(automatic, 0));
  Say("forever on nothing", WaitForMultipleObjects(2, all, FALSE, INFINITE));
  Say("a bad handle", WaitForMultipleObjects(1, (HANDLE[]){(HANDLE)0x1234}, FALSE, 0));
  SetLastError(0);
  Say("message wait on the event", MsgWaitForMultipleObjects(1, &automatic, FALSE, 0, QS_ALLINPUT));
  SetEvent(automatic);
  Say("message wait, the event set", MsgWaitForMultipleObjects(1, &automatic, FALSE, 0, QS_ALLINPUT));

  Say("close the event", CloseHandle(automatic));
  Say("wait on it closed", WaitForSingleObject(automatic, 0));
  Say("close it again", CloseHandle(automatic));
  Say("close the semaphore", CloseHandle(semaphore));
  HANDLE reused = CreateEventA(NULL, TRUE, TRUE, NULL);
  SetLastError(0);
  Say("a new event takes the slot back", reused == automatic);

  MEMORYSTATUS memory;
  GlobalMemoryStatus(&memory);
  MEMORYSTATUSEX memoryEx;
  memoryEx.dwLength = sizeof memoryEx;
  BOOL gotEx = GlobalMemoryStatusEx(&memoryEx);
  printf("memory: %lu MiB, %lu MiB free, load %lu%%; ex %d, %llu MiB\n", (unsigned long)(memory.dwTotalPhys >> 20),
         (unsigned long)(memory.dwAvailPhys >> 20), memory.dwMemoryLoad, gotEx, memoryEx.ullTotalPhys >> 20);
  char computer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = 2;
  BOOL small = GetComputerNameA(computer, &size);
  DWORD smallError = GetLastError();
  DWORD needed = size;
  size = sizeof computer;
  BOOL named = GetComputerNameA(computer, &size);
  printf("computer: small buffer %d (needs %lu, error %lu), then %d \"%s\" %lu\n", small, needed, smallError, named,
         computer, size);
  return 0;
}
