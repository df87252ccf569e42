/* The ANSI forms of the value calls, over the wide ones: names and string
   data convert, and the sizes they give are those of the converted text. */
#include "advapi32_internal.h"

#include <stdlib.h>

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data != NULL && size == NULL) return ERROR_INVALID_PARAMETER;
  LPWSTR wideName;
  if (!WideName(name, &wideName)) return ERROR_NOT_ENOUGH_MEMORY;
  DWORD valueType = REG_NONE, wideSize = 0;
  BYTE *wide = NULL;
  LONG status = RegQueryValueExW(key, wideName, reserved, &valueType, NULL, &wideSize);
  if (status == ERROR_SUCCESS) {
    wide = malloc(wideSize + 2);
    status = wide == NULL ? ERROR_NOT_ENOUGH_MEMORY : RegQueryValueExW(key, wideName, reserved, NULL, wide, &wideSize);
  }
  free(wideName);
  if (status == ERROR_SUCCESS) {
    if (type != NULL) *type = valueType;
    status = AnsiData(valueType, wide, wideSize, data, size);
  }
  free(wide);
  return status;
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, LPCBYTE data, DWORD size) {
  LPWSTR wideName;
  if (!WideName(name, &wideName)) return ERROR_NOT_ENOUGH_MEMORY;
  LONG status;
  if (IsTextType(type) && data != NULL && size > 0) {
    const int count = MultiByteToWideChar(CP_ACP, 0, (LPCSTR)data, (int)size, NULL, 0);
    LPWSTR wide = malloc((size_t)count * sizeof(WCHAR) + 2);
    if (wide == NULL) {
      status = ERROR_NOT_ENOUGH_MEMORY;
    } else {
      MultiByteToWideChar(CP_ACP, 0, (LPCSTR)data, (int)size, wide, count);
      status = RegSetValueExW(key, wideName, reserved, type, (LPCBYTE)wide, (DWORD)count * sizeof(WCHAR));
      free(wide);
    }
  } else {
    status = RegSetValueExW(key, wideName, reserved, type, data, size);
  }
  free(wideName);
  return status;
}

LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name) { return WithWideName(key, name, RegDeleteValueW); }

LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                          LPBYTE data, LPDWORD size) {
  if (name == NULL || nameLength == NULL || (data != NULL && size == NULL)) return ERROR_INVALID_PARAMETER;
  LPWSTR wideName = malloc(VALUE_NAME_SPACE * sizeof(WCHAR));
  if (wideName == NULL) return ERROR_NOT_ENOUGH_MEMORY;
  DWORD wideLength = VALUE_NAME_SPACE, valueType = REG_NONE, wideSize = 0;
  BYTE *wide = NULL;
  LONG status = RegEnumValueW(key, index, wideName, &wideLength, reserved, &valueType, NULL, &wideSize);
  if (status == ERROR_SUCCESS) {
    wide = malloc(wideSize + 2);
    wideLength = VALUE_NAME_SPACE;
    status = wide == NULL ? ERROR_NOT_ENOUGH_MEMORY
                          : RegEnumValueW(key, index, wideName, &wideLength, reserved, NULL, wide, &wideSize);
  }
  if (status == ERROR_SUCCESS) status = AnsiName(wideName, wideLength, name, nameLength);
  if (status == ERROR_SUCCESS) {
    if (type != NULL) *type = valueType;
    status = AnsiData(valueType, wide, wideSize, data, size);
  }
  free(wideName);
  free(wide);
  return status;
}
