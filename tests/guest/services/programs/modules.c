/* modules.exe: loading, finding and freeing a DLL, its exports, and the
   module handles and file names of the program and the DLL. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef int(__stdcall *TripleFunction)(int);
typedef const char *(__cdecl *GreetingFunction)(void);

static const char *Same(const void *a, const void *b) { return a == b ? "same" : "different"; }
static const char *Found(const void *p) { return p != NULL ? "found" : "NULL"; }

static void FileNames(HMODULE module) {
  char narrow[MAX_PATH];
  WCHAR wide[MAX_PATH];
  const DWORD sizes[] = {1, 6, MAX_PATH};
  for (int i = 0; i < 3; ++i) {
    memset(narrow, '#', sizeof narrow);
    GetModuleFileNameA(module, narrow, sizes[i]);
    printf("file name A, size %lu: [%s]\n", sizes[i], narrow);
  }
  for (int i = 0; i < 3; ++i) {
    memset(wide, '#', sizeof wide);
    GetModuleFileNameW(module, wide, sizes[i]);
    printf("file name W, size %lu: [%S]\n", sizes[i], wide);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  printf("GetModuleHandleA(NULL): %s\n", Same(GetModuleHandleA(NULL), instance));
  printf("GetModuleHandleW(NULL): %s\n", Same(GetModuleHandleW(NULL), instance));
  printf("GetModuleHandleA(\"MODULES.EXE\"): %s\n", Same(GetModuleHandleA("MODULES.EXE"), instance));
  printf("GetModuleHandleW(L\"Modules.Exe\"): %s\n", Same(GetModuleHandleW(L"Modules.Exe"), instance));
  printf("GetModuleHandleA(\"KERNEL32.dll\"): %s\n", Found(GetModuleHandleA("KERNEL32.dll")));
  printf("GetModuleHandleA(\"svclib.dll\") before loading: %s\n", Found(GetModuleHandleA("svclib.dll")));
  FileNames(NULL);

  HMODULE library = LoadLibraryA("svclib.dll");
  printf("LoadLibraryA(\"svclib.dll\"): %s\n", Found(library));
  if (library == NULL) return 1;
  printf("LoadLibraryW(L\"SVCLIB.DLL\"): %s\n", Same(LoadLibraryW(L"SVCLIB.DLL"), library));
  printf("GetModuleHandleW(L\"svclib.dll\"): %s\n", Same(GetModuleHandleW(L"svclib.dll"), library));
  TripleFunction triple = (TripleFunction)GetProcAddress(library, "Triple");
  GreetingFunction greeting = (GreetingFunction)GetProcAddress(library, "Greeting");
  printf("GetProcAddress Triple: %s, Greeting: %s, Missing: %s, triple: %s\n", Found(triple), Found(greeting),
         Found(GetProcAddress(library, "Missing")), Found(GetProcAddress(library, "triple")));
  if (triple != NULL && greeting != NULL) printf("Triple(7) = %d, Greeting() = %s\n", triple(7), greeting());
  FileNames(library);

  FreeLibrary(library);
  printf("after one FreeLibrary: %s\n", Same(GetModuleHandleA("svclib.dll"), library));
  FreeLibrary(library);
  printf("after two: %s\n", Found(GetModuleHandleA("svclib.dll")));
  HMODULE absent = LoadLibraryA("absent.dll");
  DWORD error = GetLastError();
  printf("LoadLibraryA(\"absent.dll\"): %s, error %lu\n", Found(absent), error);
  return 0;
}
