/* inner.dll: imported by outer.dll, so it starts first and ends last. */
#include "loading.h"

static int Started;

__declspec(dllexport) int InnerStarted(void) { return Started; }

BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved) {
  Say(module, Reason(reason, reserved));
  Started = reason == DLL_PROCESS_ATTACH;
  return TRUE;
}
