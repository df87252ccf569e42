/* The ANSI forms of the key calls, over the wide ones. */
#include "advapi32_internal.h"

#include <stdlib.h>

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
  LPWSTR wide;
  if (!WideName(subKey, &wide)) return ERROR_NOT_ENOUGH_MEMORY;
  const LONG status = RegOpenKeyExW(key, wide, options, access, result);
  free(wide);
  return status;
}

LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                            void *security, PHKEY result, LPDWORD disposition) {
  LPWSTR wide, wideClass;
  if (!WideName(subKey, &wide)) return ERROR_NOT_ENOUGH_MEMORY;
  if (!WideName(keyClass, &wideClass)) {
    free(wide);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  const LONG status = RegCreateKeyExW(key, wide, reserved, wideClass, options, access, security, result, disposition);
  free(wide);
  free(wideClass);
  return status;
}

LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey) { return WithWideName(key, subKey, RegDeleteKeyW); }

LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                          LPDWORD classLength, PFILETIME lastWrite) {
  if (name == NULL || nameLength == NULL || (keyClass != NULL && classLength == NULL)) return ERROR_INVALID_PARAMETER;
  WCHAR wide[KEY_NAME_SPACE], wideClass[KEY_NAME_SPACE];
  DWORD wideLength = KEY_NAME_SPACE, wideClassLength = KEY_NAME_SPACE;
  LONG status = RegEnumKeyExW(key, index, wide, &wideLength, reserved, keyClass != NULL ? wideClass : NULL,
                              keyClass != NULL ? &wideClassLength : NULL, lastWrite);
  if (status != ERROR_SUCCESS) return status;
  status = AnsiName(wide, wideLength, name, nameLength);
  if (status == ERROR_SUCCESS && keyClass != NULL) status = AnsiName(wideClass, wideClassLength, keyClass, classLength);
  return status;
}

LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                             LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                             LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                             PFILETIME lastWrite) {
  if (keyClass != NULL && classLength == NULL) return ERROR_INVALID_PARAMETER;
  WCHAR wideClass[KEY_NAME_SPACE];
  DWORD wideClassLength = KEY_NAME_SPACE;
  /* Each ANSI character is one wide one, so the lengths hold as they are;
     the largest data is counted as stored, which is never less. */
  LONG status = RegQueryInfoKeyW(
      key, keyClass != NULL ? wideClass : NULL, classLength != NULL ? &wideClassLength : NULL, reserved, subKeys,
      maxSubKeyLength, maxClassLength, values, maxValueNameLength, maxValueLength, securityDescriptorSize, lastWrite);
  if (status != ERROR_SUCCESS) return status;
  if (keyClass != NULL) return AnsiName(wideClass, wideClassLength, keyClass, classLength);
  if (classLength != NULL) *classLength = wideClassLength;
  return ERROR_SUCCESS;
}
