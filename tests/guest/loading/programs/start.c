/* start.exe and start_exit.exe: an entry that takes no arguments, as a C
   runtime's start-up does, over the WinMain frame the run pushes: it
   returns with a plain RET, or (start_exit.exe) calls ExitProcess(3). */
#include "loading.h"

__declspec(dllimport) int OuterValue(void);

int __cdecl Start(void) {
  printf("Start: outer.dll says %d\n", OuterValue());
  if (NameHas(NULL, "exit")) {
    printf("Start: ExitProcess(3)\n");
    ExitProcess(3);
  }
  printf("Start: returns\n");
  return 0;
}
