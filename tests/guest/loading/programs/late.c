/* late.dll and refuse.dll: loaded by LoadLibrary (or, refuse.dll, imported);
   refuse.dll's DllMain returns FALSE. */
#include "loading.h"

__declspec(dllexport) int LateValue(void) { return 11; }

BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved) {
  Say(module, Reason(reason, reserved));
  if (reason == DLL_PROCESS_ATTACH && NameHas(module, "refuse")) {
    Say(module, "returning FALSE");
    return FALSE;
  }
  return TRUE;
}
