/* Programs that run one of several cases pick it from their own file name. */
#ifndef OWN_NAME_H
#define OWN_NAME_H

#include <string.h>
#include <windows.h>

/* Whether the program's file name holds `part`. */
static int OwnNameHas(const char *part) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  size_t length = strlen(part);
  for (const char *at = path; *at != 0; ++at)
    if (strncmp(at, part, length) == 0) return 1;
  return 0;
}

#endif
