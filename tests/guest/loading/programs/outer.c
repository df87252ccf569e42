/* outer.dll: imports inner.dll, whose DllMain must have run before its own. */
#include "loading.h"

__declspec(dllimport) int InnerStarted(void);

__declspec(dllexport) int OuterValue(void) { return 7; }

BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved) {
  Say(module, Reason(reason, reserved));
  if (reason == DLL_PROCESS_ATTACH) Say(module, InnerStarted() ? "inner.dll started before me" : "inner.dll NOT started");
  if (reason == DLL_PROCESS_DETACH) Say(module, InnerStarted() ? "inner.dll not ended yet" : "inner.dll ENDED first");
  return TRUE;
}
