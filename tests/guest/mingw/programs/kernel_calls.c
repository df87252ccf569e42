/* The kernel32 calls of ordinary programs and their runtimes, on the one
   thread: critical sections, TLS slots, semaphores and waits, ids, the
   version, the last error, messages of error codes, the clocks, the
   interlocked calls and lead bytes. */
#include <stdio.h>
#include <windows.h>

extern IMAGE_DOS_HEADER __ImageBase; /* the linker's name for the image's first byte */

int main(void) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  printf("critical section: entered %ld times, lock count %ld, owner is this thread: %s\n", section.RecursionCount,
         section.LockCount, (DWORD)(ULONG_PTR)section.OwningThread == GetCurrentThreadId() ? "yes" : "no");
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  printf("left: recursion %ld, lock count %ld\n", section.RecursionCount, section.LockCount);
  DeleteCriticalSection(&section);

  DWORD slot = TlsAlloc();
  DWORD other = TlsAlloc();
  SetLastError(1234);
  void* fresh = TlsGetValue(slot);
  printf("TLS: two slots %s, fresh value %p, last error %lu\n", slot != other ? "differ" : "are the same", fresh,
         GetLastError());
  TlsSetValue(slot, (void*)0x1234);
  void* value = TlsGetValue(slot);
  BOOL freed = TlsFree(slot);
  BOOL freedAgain = TlsFree(slot);
  printf("TLS: value %p, free %d, free again %d, error %lu\n", value, freed, freedAgain, GetLastError());
  TlsFree(other);

  HANDLE semaphore = CreateSemaphoreW(NULL, 1, 2, NULL);
  DWORD first = WaitForSingleObject(semaphore, 0);
  DWORD before = GetTickCount();
  DWORD second = WaitForSingleObject(semaphore, 250);
  printf("semaphore: first wait %lu, second %lu after %lu ms\n", first, second, GetTickCount() - before);
  LONG previous = -1;
  BOOL released = ReleaseSemaphore(semaphore, 2, &previous);
  printf("release 2: %d, previous %ld\n", released, previous);
  BOOL tooMany = ReleaseSemaphore(semaphore, 1, NULL);
  printf("release 1 more: %d, error %lu\n", tooMany, GetLastError());
  WaitForSingleObject(semaphore, INFINITE);
  WaitForSingleObject(semaphore, INFINITE);
  DWORD forever = WaitForSingleObject(semaphore, INFINITE);
  printf("wait with nothing to release it: %lx, error %lu\n", forever, GetLastError());

  printf("ids: process %lu, thread %lu\n", GetCurrentProcessId(), GetCurrentThreadId());
  DWORD version = GetVersion();
  OSVERSIONINFOA info = {sizeof info};
  GetVersionExA(&info);
  printf("version %lu.%lu build %lu, %s; GetVersionEx %lu.%lu.%lu platform %lu \"%s\"\n", version & 0xFF,
         (version >> 8) & 0xFF, version >> 16, (version & 0x80000000) ? "9x" : "NT", info.dwMajorVersion,
         info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId, info.szCSDVersion);

  char text[128];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, ERROR_FILE_NOT_FOUND,
                                0, text, sizeof text, NULL);
  printf("message of 2 (%lu): %s", length, text);
  const char* inserts[] = {"notes.txt", "7"};
  FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1 has %2 lines%n", 0, 0, text,
                 sizeof text, (va_list*)inserts);
  printf("message string: %s", text);
  length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, NULL, 0xDEAD, 0, text, sizeof text, NULL);
  printf("unknown code: %lu, error %lu\n", length, GetLastError());

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  Sleep(1500);
  QueryPerformanceCounter(&end);
  printf("counter: %lld per second, %lld counts over a 1500 ms sleep\n", frequency.QuadPart,
         end.QuadPart - start.QuadPart);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULONGLONG ticks = ((ULONGLONG)now.dwHighDateTime << 32) | now.dwLowDateTime;
  printf("file time is after 2020: %s\n", ticks > 132223104000000000ULL ? "yes" : "no");

  LONG counter = 5;
  LONG a = InterlockedIncrement(&counter);
  LONG b = InterlockedExchange(&counter, 10);
  LONG c = InterlockedCompareExchange(&counter, 20, 10);
  LONG d = InterlockedCompareExchange(&counter, 30, 10);
  printf("interlocked: %ld %ld %ld %ld, now %ld\n", a, b, c, d, counter);
  MEMORY_BASIC_INFORMATION memory;
  VirtualQuery(&memory, &memory, sizeof memory);
  printf("stack: %s, %s\n", memory.State == MEM_COMMIT ? "committed" : "not committed",
         memory.Protect == PAGE_READWRITE ? "read-write" : "other protection");
  VirtualQuery((void*)main, &memory, sizeof memory);
  printf("code: %s, in the image: %s\n", memory.State == MEM_COMMIT ? "committed" : "not committed",
         memory.AllocationBase == (void*)&__ImageBase ? "yes" : "no");
  static char table[8192];
  DWORD old = 0, changed = 0;
  BOOL protectedOnce = VirtualProtect(table, 1, PAGE_READONLY, &old);
  BOOL restored = VirtualProtect(table, 1, old, &changed);
  printf("VirtualProtect: %d %d, the second saw read-only: %s\n", protectedOnce, restored,
         changed == PAGE_READONLY ? "yes" : "no");
  printf("lead bytes: 932 0x81 %d, 932 0x41 %d, 1252 0x81 %d\n", IsDBCSLeadByteEx(932, 0x81) != 0,
         IsDBCSLeadByteEx(932, 0x41) != 0, IsDBCSLeadByteEx(1252, 0x81) != 0);
  return 0;
}
