/* Two DLLs linked at one base, both imported: one of them is moved. Each
   must work where it lies: its functions called, its exported data at the
   address the import table and GetProcAddress give, the addresses inside
   its data pointing into its own image, and its DllMain given its handle. */
#include "loading.h"

#define TWIN_IMPORTS(Prefix)                               \
  __declspec(dllimport) extern int Prefix##Data;           \
  __declspec(dllimport) extern void *Prefix##Addresses[2]; \
  __declspec(dllimport) const char *Prefix##Name(void);    \
  __declspec(dllimport) int Prefix##Add(int n);            \
  __declspec(dllimport) HMODULE Prefix##Module(void);

TWIN_IMPORTS(First)
TWIN_IMPORTS(Second)

static void Check(const char *what, int good) { printf("%s: %s\n", what, good ? "ok" : "WRONG"); }

#define TWIN_BASE 0x10400000
static int AtPreferredBase(void *data) { return (DWORD)data >= TWIN_BASE && (DWORD)data < TWIN_BASE + 0x10000; }

#define CHECK_TWIN(Prefix, dll, text)                                                                   \
  do {                                                                                                  \
    HMODULE module = GetModuleHandleA(dll);                                                             \
    Check(dll " is loaded", module != NULL);                                                            \
    Check(dll " DllMain got its handle", Prefix##Module() == module);                                   \
    Check(dll " DllMain ran once", Prefix##Data == 100);                                                \
    Check(dll " adds", Prefix##Add(5) == 105 && Prefix##Data == 105);                                   \
    Check(dll " name", strcmp(Prefix##Name(), text) == 0);                                              \
    Check(dll " data where GetProcAddress says", (void *)GetProcAddress(module, #Prefix "Data") ==      \
                                                     (void *)&Prefix##Data);                            \
    Check(dll " data addresses relocated",                                                              \
          Prefix##Addresses[0] == (void *)&Prefix##Data && Prefix##Addresses[1] == (void *)Prefix##Name()); \
  } while (0)

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  CHECK_TWIN(First, "first.dll", "first");
  CHECK_TWIN(Second, "second.dll", "second");
  Check("the two lie apart", (DWORD)&FirstData != (DWORD)&SecondData);
  Check("exactly one lies at the preferred base", AtPreferredBase(&FirstData) != AtPreferredBase(&SecondData));
  return 0;
}
