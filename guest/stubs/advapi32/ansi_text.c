/* The conversions of the ANSI registry calls. */
#include "advapi32_internal.h"

#include <stdlib.h>
#include <string.h>

BOOL WideName(LPCSTR text, LPWSTR *wide) {
  *wide = NULL;
  if (text == NULL) return TRUE;
  const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
  *wide = malloc((size_t)(count > 0 ? count : 1) * sizeof(WCHAR));
  if (*wide == NULL) return FALSE;
  (*wide)[0] = 0;
  if (count > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, *wide, count);
  return TRUE;
}

LONG WithWideName(HKEY key, LPCSTR name, LONG(WINAPI *call)(HKEY, LPCWSTR)) {
  LPWSTR wide;
  if (!WideName(name, &wide)) return ERROR_NOT_ENOUGH_MEMORY;
  const LONG status = call(key, wide);
  free(wide);
  return status;
}

LONG AnsiName(LPCWSTR wide, DWORD length, LPSTR name, LPDWORD size) {
  const int count = length == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, wide, (int)length, NULL, 0, NULL, NULL);
  if (*size <= (DWORD)count) return ERROR_MORE_DATA;
  if (count > 0) WideCharToMultiByte(CP_ACP, 0, wide, (int)length, name, count, NULL, NULL);
  name[count] = 0;
  *size = (DWORD)count;
  return ERROR_SUCCESS;
}

BOOL IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

LONG AnsiData(DWORD type, const BYTE *wide, DWORD wideSize, LPBYTE data, LPDWORD size) {
  if (size == NULL) return ERROR_SUCCESS;
  const BOOL text = IsTextType(type);
  const int characters = (int)(wideSize / 2);
  DWORD needed = wideSize;
  if (text)
    needed =
        characters == 0 ? 0 : (DWORD)WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide, characters, NULL, 0, NULL, NULL);
  if (data != NULL && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != NULL && needed > 0) {
    if (text) {
      WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide, characters, (LPSTR)data, (int)needed, NULL, NULL);
    } else {
      memcpy(data, wide, needed);
    }
  }
  *size = needed;
  return ERROR_SUCCESS;
}
