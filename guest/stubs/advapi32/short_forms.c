/* The registry calls of 16-bit Windows, kept by Win32: keys opened with
   every right, and a key's default value as its text. */
#include "advapi32_internal.h"

#include <stdlib.h>
#include <string.h>

/* An empty or null subkey gives back the key itself. */
LONG WINAPI RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  if (result == NULL) return ERROR_INVALID_PARAMETER;
  if (subKey == NULL || subKey[0] == 0) {
    *result = key;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyExW(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  if (result == NULL) return ERROR_INVALID_PARAMETER;
  if (subKey == NULL || subKey[0] == 0) {
    *result = key;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyExA(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LONG WINAPI RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  if (result == NULL) return ERROR_INVALID_PARAMETER;
  if (subKey == NULL || subKey[0] == 0) {
    *result = key;
    return ERROR_SUCCESS;
  }
  return RegCreateKeyExW(key, subKey, 0, NULL, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, NULL, result, NULL);
}

LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  if (result == NULL) return ERROR_INVALID_PARAMETER;
  if (subKey == NULL || subKey[0] == 0) {
    *result = key;
    return ERROR_SUCCESS;
  }
  return RegCreateKeyExA(key, subKey, 0, NULL, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, NULL, result, NULL);
}

LONG WINAPI RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD nameLength) {
  return RegEnumKeyExW(key, index, name, &nameLength, NULL, NULL, NULL, NULL);
}

LONG WINAPI RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
  return RegEnumKeyExA(key, index, name, &nameLength, NULL, NULL, NULL, NULL);
}

/* The default value of `open`, `key` or a subkey of it that is closed
   after; one that was never set reads as the empty text. */
static LONG QueryDefault(HKEY key, HKEY open, BOOL wide, LPBYTE data, LONG *size) {
  LONG status = wide ? RegQueryValueExW(open, NULL, NULL, NULL, data, (LPDWORD)size)
                     : RegQueryValueExA(open, NULL, NULL, NULL, data, (LPDWORD)size);
  const LONG unit = wide ? sizeof(WCHAR) : 1;
  if (status == ERROR_FILE_NOT_FOUND && size != NULL) {
    status = data != NULL && *size < unit ? ERROR_MORE_DATA : ERROR_SUCCESS;
    if (data != NULL && status == ERROR_SUCCESS) memset(data, 0, (size_t)unit);
    *size = unit;
  }
  if (open != key) RegCloseKey(open);
  return status;
}

LONG WINAPI RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG *size) {
  HKEY open = key;
  if (subKey != NULL && subKey[0] != 0) {
    const LONG status = RegOpenKeyExW(key, subKey, 0, KEY_QUERY_VALUE, &open);
    if (status != ERROR_SUCCESS) return status;
  }
  return QueryDefault(key, open, TRUE, (LPBYTE)data, size);
}

LONG WINAPI RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG *size) {
  HKEY open = key;
  if (subKey != NULL && subKey[0] != 0) {
    const LONG status = RegOpenKeyExA(key, subKey, 0, KEY_QUERY_VALUE, &open);
    if (status != ERROR_SUCCESS) return status;
  }
  return QueryDefault(key, open, FALSE, (LPBYTE)data, size);
}

/* Only REG_SZ; the text's own length counts, whatever `size` says. */
LONG WINAPI RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD size) {
  (void)size;
  if (type != REG_SZ || data == NULL) return ERROR_INVALID_PARAMETER;
  HKEY open = key;
  if (subKey != NULL && subKey[0] != 0) {
    const LONG status = RegCreateKeyExW(key, subKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &open, NULL);
    if (status != ERROR_SUCCESS) return status;
  }
  const LONG status = RegSetValueExW(open, NULL, 0, REG_SZ, (LPCBYTE)data, (lstrlenW(data) + 1) * sizeof(WCHAR));
  if (open != key) RegCloseKey(open);
  return status;
}

LONG WINAPI RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size) {
  if (type != REG_SZ || data == NULL) return ERROR_INVALID_PARAMETER;
  LPWSTR wideKey, wideData = NULL;
  if (!WideName(subKey, &wideKey) || !WideName(data, &wideData)) {
    free(wideKey);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  const LONG status = RegSetValueW(key, wideKey, type, wideData, size);
  free(wideKey);
  free(wideData);
  return status;
}
