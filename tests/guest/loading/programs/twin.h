/* The body of first.dll and second.dll, which share one preferred base: a
   string and a table of addresses that only base relocations can keep
   right, and a DllMain that records the handle it was given. */
#include "loading.h"

#define TWIN_BODY(Prefix, text)                                                            \
  __declspec(dllexport) int Prefix##Data = 0;                                              \
  static const char Prefix##Text[] = text;                                                 \
  /* Two words of addresses in the data: relocated, or wrong at another base. */           \
  __declspec(dllexport) void *Prefix##Addresses[2] = {&Prefix##Data, (void *)Prefix##Text}; \
  static HMODULE Prefix##Handle;                                                           \
  __declspec(dllexport) const char *Prefix##Name(void) { return Prefix##Text; }            \
  __declspec(dllexport) int Prefix##Add(int n) { return Prefix##Data += n; }               \
  __declspec(dllexport) HMODULE Prefix##Module(void) { return Prefix##Handle; }            \
  BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved) {                     \
    if (reason == DLL_PROCESS_ATTACH) Prefix##Handle = module;                             \
    Prefix##Data += 100;                                                                   \
    (void)reserved;                                                                        \
    return TRUE;                                                                           \
  }
