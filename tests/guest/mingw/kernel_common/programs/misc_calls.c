/* The odds and ends of kernel32 that programs and their runtimes call:
   pointer checks on good and bad memory, pointer encoding, processor
   features, the breakpoint, file types, the process calls a one-program
   system refuses or answers, heap sizes and modules by address. */
#include <stdio.h>
#include <windows.h>

static LONG WINAPI Filter(EXCEPTION_POINTERS *info) {
  printf("breakpoint: exception %08lx\n", info->ExceptionRecord->ExceptionCode);
  info->ContextRecord->Eip += 1; /* past the INT3 */
  return EXCEPTION_CONTINUE_EXECUTION;
}

int main(void) {
  static char data[64] = "readable";
  static const char constant[] = "constant";
  /* Memory nothing holds: the first free region above the program. */
  char *unmapped = (char *)0x10000000;
  MEMORY_BASIC_INFORMATION region;
  while (VirtualQuery(unmapped, &region, sizeof region) != 0 && region.State != MEM_FREE) unmapped += 0x100000;
  printf("IsBadReadPtr: data %d, null %d, null size 0 %d, unmapped %d, far past its end %d\n",
         IsBadReadPtr(data, sizeof data), IsBadReadPtr(NULL, 4), IsBadReadPtr(NULL, 0), IsBadReadPtr(unmapped, 16),
         IsBadReadPtr(data, 0x7FFFFFFF));
  printf("IsBadWritePtr: data %d, unmapped %d\n", IsBadWritePtr(data, 8), IsBadWritePtr(unmapped, 4));
  printf("IsBadStringPtr: data %d, constant %d, null %d\n", IsBadStringPtrA(data, 100), IsBadStringPtrA(constant, 4),
         IsBadStringPtrA(NULL, 10));
  printf("IsBadCodePtr: main %d\n", IsBadCodePtr((FARPROC)main));

  void *encoded = EncodePointer(data);
  printf("EncodePointer: changes %s, decodes back %s; system %s\n", encoded != data ? "yes" : "no",
         DecodePointer(encoded) == data ? "yes" : "no",
         DecodeSystemPointer(EncodeSystemPointer(data)) == data ? "yes" : "no");
  printf("features: cmpxchg8b %d rdtsc %d mmx %d sse %d emulated fpu %d\n",
         IsProcessorFeaturePresent(PF_COMPARE_EXCHANGE_DOUBLE), IsProcessorFeaturePresent(PF_RDTSC_INSTRUCTION_AVAILABLE),
         IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE),
         IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE), IsProcessorFeaturePresent(PF_FLOATING_POINT_EMULATED));

  SetUnhandledExceptionFilter(Filter);
  DebugBreak();
  printf("after the breakpoint\n");

  HANDLE file = CreateFileA("probe.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  printf("file type: disk file %lu, bad handle %lu\n", GetFileType(file), GetFileType((HANDLE)0x1234));
  HANDLE twin = NULL;
  BOOL duplicated = DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &twin, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS);
  DWORD written = 0;
  CloseHandle(file);
  WriteFile(twin, "kept", 4, &written, NULL);
  printf("DuplicateHandle: %d, other handle %d, writes after the first closed: %lu\n", duplicated, twin != file,
         written);
  CloseHandle(twin);

  DWORD code = 0;
  BOOL got = GetExitCodeProcess(GetCurrentProcess(), &code);
  printf("exit code: %d %lu\n", got, code);
  DWORD_PTR processMask, systemMask;
  GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask);
  printf("affinity %lu %lu, Beep %d, handles %u, console handler %d, SleepEx %lu\n", (DWORD)processMask,
         (DWORD)systemMask, Beep(440, 100), SetHandleCount(40), SetConsoleCtrlHandler(NULL, TRUE), SleepEx(10, TRUE));

  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION process;
  char command[] = "notepad.exe readme.txt";
  SetLastError(0);
  BOOL started = CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process);
  printf("CreateProcess: %d, error %lu\n", started, GetLastError());
  UINT refused = WinExec("calc.exe", SW_SHOW);
  printf("WinExec: %u, error %lu\n", refused, GetLastError());

  HANDLE heap = GetProcessHeap();
  char *block = HeapAlloc(heap, 0, 10);
  block = HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 100);
  printf("heap: size %lu, zeroed %d, block valid %d, heap valid %d\n", (DWORD)HeapSize(heap, 0, block),
         block[99] == 0, HeapValidate(heap, 0, block), HeapValidate(heap, 0, NULL));
  HeapFree(heap, 0, block);
  printf("after free: valid %d\n", HeapValidate(heap, 0, block));

  HMODULE self = NULL, byName = NULL;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (LPCSTR)main, &self);
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "kernel32.dll", &byName);
  printf("module of main is the program: %s; kernel32 %s\n", self == GetModuleHandleA(NULL) ? "yes" : "no",
         byName == GetModuleHandleA("kernel32.dll") && byName != NULL ? "found" : "missing");
  ULARGE_INTEGER available, total, free;
  BOOL spaced = GetDiskFreeSpaceExA(NULL, &available, &total, &free);
  printf("disk space: %d, total above available %d\n", spaced,
         total.QuadPart > 0 && available.QuadPart <= total.QuadPart && free.QuadPart <= total.QuadPart);
  DWORD sectors, bytes, freeClusters, clusters;
  spaced = GetDiskFreeSpaceA("\\", &sectors, &bytes, &freeClusters, &clusters);
  printf("clusters: %d, %lu-byte sectors\n", spaced, bytes);
  printf("drive types: current %u, a folder that is not there %u\n", GetDriveTypeA(NULL),
         GetDriveTypeA("\\no such folder\\"));
  SLIST_HEADER list;
  InitializeSListHead(&list);
  static SLIST_ENTRY entries[3];
  for (int i = 0; i < 3; ++i) InterlockedPushEntrySList(&list, &entries[i]);
  SLIST_ENTRY *top = InterlockedPopEntrySList(&list);
  printf("SList: depth %u, popped the last pushed %d\n", QueryDepthSList(&list), top == &entries[2]);
  InterlockedFlushSList(&list);
  printf("flushed: depth %u\n", QueryDepthSList(&list));
  HMODULE loaded = LoadLibraryExA("kernel32.dll", NULL, 0);
  printf("LoadLibraryEx: %s\n", loaded == byName ? "same module" : "other");
  return 0;
}
