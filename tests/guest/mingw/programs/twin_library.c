/* A DLL as people build one with MinGW-w64's default start-up, built twice
   (TWIN "a" and "b") at the same preferred base, so that the second one
   must be moved: DllMain, an exported function, data that holds a pointer
   into itself, and an end that writes a file when the DLL is detached. */
#include <stdio.h>
#include <windows.h>

extern IMAGE_DOS_HEADER __ImageBase;

static int attaches;
static int counter = 40;
static int *counterAt = &counter; /* a pointer in the data: moved with the DLL */

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    ++attaches;
    printf("%s: attached, its handle %s its base\n", TWIN, instance == (HINSTANCE)&__ImageBase ? "is" : "is not");
  }
  if (reason == DLL_PROCESS_DETACH) {
    FILE *file = fopen("detached_" TWIN ".txt", "w");
    if (file != NULL) {
      fprintf(file, "%s detached after %d calls\n", TWIN, *counterAt - 40);
      fclose(file);
    }
  }
  return TRUE;
}

__declspec(dllexport) int TWIN_NEXT(void) { return ++*counterAt; }
__declspec(dllexport) void *TWIN_BASE(void) { return &__ImageBase; }
