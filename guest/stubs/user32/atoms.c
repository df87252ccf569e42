/* The user32 atom table behind window messages and window properties:
   names compared without regard to case, each given the number 0xC000 +
   its index, for as long as the process runs (Windows never frees a
   registered message either). */
#include "ansi.h"
#include "window_misc.h"

#define FIRST_ATOM 0xC000
#define ATOM_COUNT 0x4000

static LPWSTR Names[ATOM_COUNT];
static int NameCount;

static WCHAR Folded(WCHAR c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c; }

static BOOL SameName(LPCWSTR a, LPCWSTR b) {
  for (; *a != 0 && Folded(*a) == Folded(*b); ++a, ++b) {
  }
  return Folded(*a) == Folded(*b);
}

UINT FindAtom(LPCWSTR name) {
  for (int i = 0; i < NameCount; ++i)
    if (SameName(Names[i], name)) return FIRST_ATOM + i;
  return 0;
}

UINT AddAtom(LPCWSTR name) {
  if (name == NULL || name[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UINT found = FindAtom(name);
  if (found != 0) return found;
  if (NameCount == ATOM_COUNT) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  int length = lstrlenW(name);
  LPWSTR copy = HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof(WCHAR));
  if (copy == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  lstrcpyW(copy, name);
  Names[NameCount] = copy;
  return FIRST_ATOM + NameCount++;
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR name) { return AddAtom(name); }

UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (name == NULL) return AddAtom(NULL);
  LPWSTR wide = WideCopy(name);
  if (wide == NULL) return 0;
  UINT atom = AddAtom(wide);
  FreeWide(wide);
  return atom;
}
