/* The 8-bit and Ex forms of the resource and character-type calls, over
   their wide services: 8-bit names are widened with the ANSI code page. */
#include "kernel32_internal.h"

#define ERROR_NOT_ENOUGH_MEMORY_CODE 8

/* A resource key: an integer id passes as it is, a name is widened into
   `room` (or a block from LocalAlloc when it does not fit, given back in
   *block). Null when the name cannot be converted. */
static LPCWSTR WidenKey(LPCSTR key, WCHAR *room, int roomCount, HLOCAL *block) {
  *block = NULL;
  if (IS_INTRESOURCE(key)) return (LPCWSTR)key;
  int count = MultiByteToWideChar(CP_ACP, 0, key, -1, NULL, 0);
  if (count <= 0) return NULL;
  WCHAR *wide = room;
  if (count > roomCount) {
    *block = LocalAlloc(LMEM_FIXED, (SIZE_T)count * sizeof(WCHAR));
    if (*block == NULL) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
      return NULL;
    }
    wide = (WCHAR *)*block;
  }
  MultiByteToWideChar(CP_ACP, 0, key, -1, wide, count);
  return wide;
}

/* The language is not chosen: the first language of the name is found,
   which is what a neutral or the default language finds too. */
HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  (void)language;
  return FindResourceW(module, name, type);
}

HRSRC WINAPI FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  WCHAR typeRoom[64], nameRoom[64];
  HLOCAL typeBlock, nameBlock;
  LPCWSTR wideType = WidenKey(type, typeRoom, 64, &typeBlock);
  LPCWSTR wideName = wideType == NULL ? NULL : WidenKey(name, nameRoom, 64, &nameBlock);
  HRSRC found = NULL;
  if (wideName != NULL) {
    found = FindResourceExW(module, wideType, wideName, language);
    if (nameBlock != NULL) LocalFree(nameBlock);
  }
  if (typeBlock != NULL) LocalFree(typeBlock);
  return found;
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return FindResourceExA(module, type, name, 0); }

/* Resources stay mapped with their image; on Win32 this has always
   answered FALSE. */
BOOL WINAPI FreeResource(HGLOBAL resource) {
  (void)resource;
  return FALSE;
}

BOOL WINAPI GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR text, int count, LPWORD types) {
  (void)locale;
  return GetStringTypeW(infoType, text, count, types);
}

/* The ANSI code page is single-byte: one type per byte, as the wide form
   gives one per character. */
BOOL WINAPI GetStringTypeExA(LCID locale, DWORD infoType, LPCSTR text, int count, LPWORD types) {
  (void)locale;
  if (text == NULL || types == NULL || count == 0 || count < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int wideCount = MultiByteToWideChar(CP_ACP, 0, text, count, NULL, 0);
  if (wideCount <= 0) return FALSE;
  HLOCAL block = LocalAlloc(LMEM_FIXED, (SIZE_T)wideCount * sizeof(WCHAR));
  if (block == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY_CODE);
    return FALSE;
  }
  MultiByteToWideChar(CP_ACP, 0, text, count, (WCHAR *)block, wideCount);
  BOOL done = GetStringTypeW(infoType, (LPCWSTR)block, wideCount, types);
  LocalFree(block);
  return done;
}

BOOL WINAPI GetStringTypeA(LCID locale, DWORD infoType, LPCSTR text, int count, LPWORD types) {
  return GetStringTypeExA(locale, infoType, text, count, types);
}
