/* What the small window calls share: the atom table. */
#ifndef TARN_USER32_WINDOW_MISC_H
#define TARN_USER32_WINDOW_MISC_H

#include <windows.h>

#ifndef CALLBACK
#define CALLBACK WINAPI
#endif
#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400
#endif
typedef BYTE *PBYTE;

/* The number of a name, 0xC000 and up; 0 (with the last error set) for an
   empty name or a full table. FindAtom gives 0 for a name never added. */
UINT AddAtom(LPCWSTR name);
UINT FindAtom(LPCWSTR name);

#endif
