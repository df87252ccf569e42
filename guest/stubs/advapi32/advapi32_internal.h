/* What the ANSI forms of the registry calls share: names and string data
   in the ANSI code page (CP_ACP) to wide text and back. */
#ifndef TARN_ADVAPI32_INTERNAL_H
#define TARN_ADVAPI32_INTERNAL_H

#define WINADVAPI
#include <windows.h>
#include <winreg.h>

#define CP_ACP 0

/* The longest names, in wide characters with the terminator. */
#define KEY_NAME_SPACE 256
#define VALUE_NAME_SPACE 16384

/* A wide copy of `text` in *wide (NULL for NULL); FALSE when there was no
   memory. Free it with free(). */
BOOL WideName(LPCSTR text, LPWSTR *wide);

/* `call` on the key with the wide form of `name`. */
LONG WithWideName(HKEY key, LPCSTR name, LONG(WINAPI *call)(HKEY, LPCWSTR));

/* `length` wide characters as an ANSI name into `*size` bytes with its
   terminator: ERROR_MORE_DATA when it does not fit, else *size is the
   name's length. */
LONG AnsiName(LPCWSTR wide, DWORD length, LPSTR name, LPDWORD size);

/* REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: the types whose data converts. */
BOOL IsTextType(DWORD type);

/* Wide value data as the ANSI call gives it: with no size nothing; with
   no buffer its size; with a buffer too small the size needed and
   ERROR_MORE_DATA. Text converts, counted as converted. */
LONG AnsiData(DWORD type, const BYTE *wide, DWORD wideSize, LPBYTE data, LPDWORD size);

#endif
