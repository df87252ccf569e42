/* GetUserNameA over the wide service: the size is in ANSI bytes. */
#include "advapi32_internal.h"

#define ERROR_INSUFFICIENT_BUFFER_CODE 122

BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (size == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WCHAR wide[257];
  DWORD wideSize = 257;
  if (!GetUserNameW(wide, &wideSize)) return FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, NULL, 0, NULL, NULL);
  if (buffer == NULL || *size < (DWORD)needed) {
    *size = (DWORD)needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
    return FALSE;
  }
  WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, needed, NULL, NULL);
  *size = (DWORD)needed;
  return TRUE;
}
