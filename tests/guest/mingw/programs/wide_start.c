/* A -municode program: the wide start-up gives wmain its arguments and
   environment as wide text. */
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv, wchar_t** envp) {
  const wchar_t* name = argv[0];
  const wchar_t* dot = wcsrchr(name, L'.');
  printf("argc %d, argv[0] ends in .exe: %s, argv[argc] null: %s, environment %s\n", argc,
         dot != NULL && wcscmp(dot, L".exe") == 0 ? "yes" : "no", argv[argc] == NULL ? "yes" : "no",
         envp != NULL ? "given" : "missing");
  return 11;
}
