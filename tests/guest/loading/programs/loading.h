/* What the loading programs share: a line naming the module that says it,
   and the case a program runs, from its own file name. */
#ifndef LOADING_H
#define LOADING_H

#include <stdio.h>
#include <string.h>
#include <windows.h>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

/* The file name of `module` (null: the program). */
static inline const char *FileName(HMODULE module, char *path) {
  GetModuleFileNameA(module, path, MAX_PATH);
  const char *name = path;
  for (const char *at = path; *at != 0; ++at)
    if (*at == '\\' || *at == '/') name = at + 1;
  return name;
}

static inline void Say(HMODULE module, const char *what) {
  char path[MAX_PATH];
  printf("%s: %s\n", FileName(module, path), what);
}

static inline int NameHas(HMODULE module, const char *part) {
  char path[MAX_PATH];
  size_t length = strlen(part);
  for (const char *at = FileName(module, path); *at != 0; ++at)
    if (strncmp(at, part, length) == 0) return 1;
  return 0;
}

/* What a DllMain or TLS callback was told, "attach (static)" and the like. */
static inline const char *Reason(DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) return reserved != NULL ? "attach, at start" : "attach, by LoadLibrary";
  if (reason == DLL_PROCESS_DETACH) return reserved != NULL ? "detach, at process end" : "detach, by FreeLibrary";
  return "another reason";
}

#endif
