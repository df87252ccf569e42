/* An arena as programs build one: a reservation whose pages are committed
   as they are first touched, by a vectored handler that takes the access
   violation, commits the page and lets the instruction run again. Then
   read-only and no-access pages, a decommit that loses the contents, the
   release, reserve-and-commit at once, and at the end a fault that nothing
   handles. */
#include <stdio.h>
#include <windows.h>

#define ARENA_SIZE 0x100000

static char *Arena;
static int Faults;

static LONG CALLBACK CommitOnTouch(EXCEPTION_POINTERS *pointers) {
  EXCEPTION_RECORD *record = pointers->ExceptionRecord;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
  char *address = (char *)record->ExceptionInformation[1];
  if (address < Arena || address >= Arena + ARENA_SIZE) return EXCEPTION_CONTINUE_SEARCH;
  ++Faults;
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(address, &info, sizeof info);
  DWORD old;
  if (info.State == MEM_RESERVE) {
    VirtualAlloc(address, 1, MEM_COMMIT, PAGE_READWRITE);
  } else {
    VirtualProtect(address, 1, PAGE_READWRITE, &old);
  }
  return EXCEPTION_CONTINUE_EXECUTION;
}

static const char *StateName(DWORD state) {
  return state == MEM_COMMIT ? "commit" : state == MEM_RESERVE ? "reserve" : state == MEM_FREE ? "free" : "?";
}

static void Show(const char *what, void *address) {
  MEMORY_BASIC_INFORMATION info;
  SIZE_T size = VirtualQuery(address, &info, sizeof info);
  printf("%s: %s, +0x%lx, 0x%lx bytes, protect 0x%lx, base %s, first protect 0x%lx\n", what, StateName(info.State),
         (unsigned long)((char *)info.BaseAddress - Arena), (unsigned long)info.RegionSize, info.Protect,
         size == 0 ? "-" : info.AllocationBase == Arena ? "arena" : info.AllocationBase == NULL ? "none" : "other",
         info.AllocationProtect);
}

int main(void) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  printf("page %lu, granularity 0x%lx, %lu processor, architecture %u, type %lu\n", system.dwPageSize,
         system.dwAllocationGranularity, system.dwNumberOfProcessors, system.wProcessorArchitecture,
         system.dwProcessorType);

  Arena = VirtualAlloc(NULL, ARENA_SIZE, MEM_RESERVE, PAGE_NOACCESS);
  printf("reserved: %s, on a 64 KiB boundary: %s\n", Arena ? "yes" : "no",
         ((ULONG_PTR)Arena & 0xFFFF) == 0 ? "yes" : "no");
  Show("reservation", Arena);

  char *two = VirtualAlloc(Arena + 0x10000 + 123, 0x1800, MEM_COMMIT, PAGE_READWRITE);
  printf("commit inside: +0x%lx, zero: %s\n", (unsigned long)(two - Arena), two[0] == 0 && two[0x1FFF] == 0 ? "yes" : "no");
  two[0] = 'a';
  two[0x1FFF] = 'b';
  Show("below it", Arena);
  Show("the commit", two);
  Show("above it", two + 0x2000);

  void *handler = AddVectoredExceptionHandler(1, CommitOnTouch);
  Arena[0x50000] = 'c';
  Arena[0x50001] = 'd';
  printf("touched +0x50000: %c%c after %d fault\n", Arena[0x50000], Arena[0x50001], Faults);
  Show("touched page", Arena + 0x50000);

  DWORD old = 0;
  BOOL protectedPage = VirtualProtect(two, 0x1000, PAGE_READONLY, &old);
  printf("read-only: %d, was 0x%lx, still reads %c\n", protectedPage, old, two[0]);
  two[1] = 'e';
  printf("write to read-only page: %d faults, reads %c\n", Faults, two[1]);
  Show("after the write", two);
  VirtualProtect(two + 0x1000, 0x1000, PAGE_NOACCESS, &old);
  volatile char seen = two[0x1FFF];
  printf("read of a no-access page: %c, %d faults\n", seen, Faults);

  BOOL decommitted = VirtualFree(two, 0x2000, MEM_DECOMMIT);
  Show("decommitted", two);
  seen = two[0];
  printf("decommit %d, touched again reads %d after %d faults\n", decommitted, seen, Faults);

  BOOL wrongSize = VirtualFree(Arena, 0x1000, MEM_RELEASE);
  DWORD wrongSizeError = GetLastError();
  BOOL inside = VirtualFree(Arena + 0x10000, 0, MEM_RELEASE);
  DWORD insideError = GetLastError();
  printf("release with a size: %d, error %lu; inside: %d, error %lu\n", wrongSize, wrongSizeError, inside, insideError);
  RemoveVectoredExceptionHandler(handler);
  printf("release: %d\n", VirtualFree(Arena, 0, MEM_RELEASE));
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(Arena, &info, sizeof info);
  printf("released: %s\n", StateName(info.State));
  SetLastError(0);
  void *commitOutside = VirtualAlloc(Arena + 0x10000, 0x1000, MEM_COMMIT, PAGE_READWRITE);
  printf("commit where the reservation was: %s, error %lu\n", commitOutside ? "given" : "refused", GetLastError());

  char *small = VirtualAlloc(NULL, 100, MEM_COMMIT, PAGE_READWRITE);
  VirtualQuery(small, &info, sizeof info);
  printf("commit without a reservation: %s, on a 64 KiB boundary: %s, 0x%lx bytes, zero: %s\n", StateName(info.State),
         ((ULONG_PTR)small & 0xFFFF) == 0 ? "yes" : "no", (unsigned long)info.RegionSize, small[99] == 0 ? "yes" : "no");
  VirtualFree(small, 0, MEM_DECOMMIT);
  printf("the last read, of a decommitted page, with no handler:\n");
  fflush(stdout);
  return small[5];
}
