/* tls.dll: thread data of its own, linked at the executable's base so that
   it is moved, its TLS directory's addresses with it. */
#include "loading.h"

extern unsigned long _tls_index;

__declspec(thread) int DllCounter = 500;

__declspec(dllexport) int *DllCounterAddress(void) { return &DllCounter; }
__declspec(dllexport) unsigned long DllTlsIndex(void) { return _tls_index; }

BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved) {
  char line[64];
  sprintf(line, "%s, counter %d", Reason(reason, reserved), DllCounter);
  Say(module, line);
  return TRUE;
}
