/* order.exe and order_exit.exe: DllMain calls in order. outer.dll (which
   imports inner.dll) is imported; late.dll comes and goes by LoadLibrary
   and FreeLibrary; refuse.dll refuses. order.exe returns from WinMain,
   order_exit.exe calls ExitProcess(7): both end every DLL still loaded. */
#include "loading.h"

__declspec(dllimport) int OuterValue(void);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  printf("WinMain: outer.dll says %d\n", OuterValue());
  HMODULE late = LoadLibraryA("late.dll");
  printf("WinMain: late.dll loaded: %s\n", late != NULL ? "yes" : "no");
  HMODULE again = LoadLibraryA("late.dll");
  printf("WinMain: loaded again, same handle: %s\n", again == late ? "yes" : "no");
  typedef int(__cdecl * ValueFunction)(void);
  ValueFunction value = (ValueFunction)GetProcAddress(late, "LateValue");
  printf("WinMain: late.dll says %d\n", value != NULL ? value() : -1);
  FreeLibrary(again);
  printf("WinMain: freed once\n");
  FreeLibrary(late);
  printf("WinMain: freed twice\n");
  HMODULE refused = LoadLibraryA("refuse.dll");
  printf("WinMain: refuse.dll loaded: %s, still registered: %s\n", refused != NULL ? "yes" : "no",
         GetModuleHandleA("refuse.dll") != NULL ? "yes" : "no");
  if (NameHas(NULL, "exit")) {
    printf("WinMain: ExitProcess(7)\n");
    ExitProcess(7);
  }
  printf("WinMain: returns\n");
  return 0;
}
