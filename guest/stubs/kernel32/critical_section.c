/* Critical sections of the one guest thread. The record keeps the Win32
   layout, because programs and runtimes read its fields (LockCount -1 when
   free, RecursionCount, OwningThread): entering always succeeds at once,
   since no other thread can hold the section, and nests as it does on
   Windows. */
#include "kernel32_internal.h"

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->DebugInfo = NULL;
  section->LockCount = -1;
  section->RecursionCount = 0;
  section->OwningThread = NULL;
  section->LockSemaphore = NULL;
  section->SpinCount = 0;
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  InitializeCriticalSection(section);
  section->SpinCount = spinCount;
  return TRUE;
}

BOOL WINAPI InitializeCriticalSectionEx(LPCRITICAL_SECTION section, DWORD spinCount, DWORD flags) {
  (void)flags;
  return InitializeCriticalSectionAndSpinCount(section, spinCount);
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  section->LockCount += 1;
  section->RecursionCount += 1;
  section->OwningThread = (HANDLE)(ULONG_PTR)CurrentThreadId();
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  EnterCriticalSection(section);
  return TRUE;
}

/* Leaving a section that is not entered changes nothing: the counts stay
   those of a free section. */
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (section->RecursionCount <= 0) return;
  section->LockCount -= 1;
  section->RecursionCount -= 1;
  if (section->RecursionCount == 0) section->OwningThread = NULL;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
  section->LockCount = -1;
  section->RecursionCount = 0;
  section->OwningThread = NULL;
}
