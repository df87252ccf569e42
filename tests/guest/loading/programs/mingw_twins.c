/* Two MinGW-built DLLs from one source at one preferred base, loaded by
   LoadLibrary: the second is moved, and both must work where they lie. */
#include "loading.h"

static void Check(const char *what, int good) { printf("%s: %s\n", what, good ? "ok" : "WRONG"); }

typedef const char *(__cdecl *NameFunction)(void);

static void CheckTwin(const char *dll, HMODULE module) {
  char what[96];
  int *data = (int *)GetProcAddress(module, "MingwData");
  void **addresses = (void **)GetProcAddress(module, "MingwAddresses");
  NameFunction name = (NameFunction)GetProcAddress(module, "MingwName");
  sprintf(what, "%s exports found", dll);
  Check(what, data != NULL && addresses != NULL && name != NULL);
  if (data == NULL || addresses == NULL || name == NULL) return;
  sprintf(what, "%s DllMain ran once", dll);
  Check(what, *data == 100);
  sprintf(what, "%s name", dll);
  Check(what, strcmp(name(), "mingw twin") == 0);
  sprintf(what, "%s data addresses relocated", dll);
  Check(what, addresses[0] == (void *)data && addresses[1] == (void *)name());
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  HMODULE a = LoadLibraryA("mingw_a.dll");
  HMODULE b = LoadLibraryA("mingw_b.dll");
  Check("both load", a != NULL && b != NULL);
  if (a == NULL || b == NULL) return 1;
  CheckTwin("mingw_a.dll", a);
  CheckTwin("mingw_b.dll", b);
  Check("the two lie apart", GetProcAddress(a, "MingwData") != GetProcAddress(b, "MingwData"));
  FreeLibrary(b);
  printf("WinMain: returns\n");
  return 0;
}
