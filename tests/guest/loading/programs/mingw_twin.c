/* mingw_a.dll and mingw_b.dll, built by MinGW-w64 without its start-up at
   one preferred base: exported data, a table of addresses that only base
   relocations keep right, and a DllMain that says what it is told. */
#include <windows.h>

__declspec(dllexport) int MingwData = 0;
static const char Text[] = "mingw twin";
__declspec(dllexport) void *MingwAddresses[2] = {&MingwData, (void *)Text};

__declspec(dllexport) const char *MingwName(void) { return Text; }

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  char line[MAX_PATH + 32];
  GetModuleFileNameA(module, line, MAX_PATH);
  char *name = line;
  for (char *at = line; *at != 0; ++at)
    if (*at == '\\') name = at + 1;
  lstrcatA(name, reason == DLL_PROCESS_ATTACH ? ": attach\n" : reason == DLL_PROCESS_DETACH ? ": detach\n" : ": other\n");
  OutputDebugStringA(name);
  if (reason == DLL_PROCESS_ATTACH) MingwData += 100;
  (void)reserved;
  return TRUE;
}
