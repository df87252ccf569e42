/* The ANSI forms of the file and folder calls, over their wide forms in
   the host, with names converted in the ANSI code page; the calls on 64-bit
   positions and sizes, over their 32-bit halves; and GetTempFileName. */
#include "kernel_more.h"

#define CP_ACP 0
#define WIDE_PATH (MAX_PATH * 4) /* room for what the host may answer */
#define ERROR_ALREADY_EXISTS_CODE 183
#define ERROR_BUFFER_OVERFLOW_CODE 111
#define INVALID_FILE_SIZE_VALUE 0xFFFFFFFF

/* A name in `wide`, or FALSE (ERROR_FILENAME_EXCED_RANGE) when it does not
   fit. A null name stays null, for the wide call to refuse. */
static BOOL Widen(LPCSTR name, WCHAR *wide, LPCWSTR *result) {
  *result = NULL;
  if (name == NULL) return TRUE;
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, WIDE_PATH) == 0) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE_CODE);
    return FALSE;
  }
  *result = wide;
  return TRUE;
}

/* A wide call's text as ANSI text in `buffer`, with the wide call's
   length rules: the length without the terminator when it fits, else the
   size it needs, with it. */
static DWORD GiveNarrow(DWORD wideResult, const WCHAR *wide, LPSTR buffer, DWORD length) {
  if (wideResult == 0 || wideResult >= WIDE_PATH) return wideResult;
  int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, NULL, 0, NULL, NULL);
  if (buffer == NULL || length < (DWORD)needed) return (DWORD)needed;
  WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer, (int)length, NULL, NULL);
  return (DWORD)needed - 1;
}

static void NarrowFindData(const FindDataW *wide, FindDataA *narrow) {
  narrow->dwFileAttributes = wide->dwFileAttributes;
  narrow->ftCreationTime = wide->ftCreationTime;
  narrow->ftLastAccessTime = wide->ftLastAccessTime;
  narrow->ftLastWriteTime = wide->ftLastWriteTime;
  narrow->nFileSizeHigh = wide->nFileSizeHigh;
  narrow->nFileSizeLow = wide->nFileSizeLow;
  narrow->dwReserved0 = wide->dwReserved0;
  narrow->dwReserved1 = wide->dwReserved1;
  if (WideCharToMultiByte(CP_ACP, 0, wide->cFileName, -1, narrow->cFileName, MAX_PATH, NULL, NULL) == 0)
    narrow->cFileName[MAX_PATH - 1] = 0;
  if (WideCharToMultiByte(CP_ACP, 0, wide->cAlternateFileName, -1, narrow->cAlternateFileName, 14, NULL, NULL) == 0)
    narrow->cAlternateFileName[13] = 0;
}

HANDLE WINAPI FindFirstFileA(LPCSTR name, FindDataA *data) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  FindDataW found;
  if (!Widen(name, wide, &widened)) return (HANDLE)-1;
  if (data == NULL) return FindFirstFileW(widened, NULL);
  HANDLE search = FindFirstFileW(widened, &found);
  if (search != (HANDLE)-1) NarrowFindData(&found, data);
  return search;
}

BOOL WINAPI FindNextFileA(HANDLE search, FindDataA *data) {
  FindDataW found;
  if (data == NULL) return FindNextFileW(search, NULL);
  if (!FindNextFileW(search, &found)) return FALSE;
  NarrowFindData(&found, data);
  return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR name, LPVOID security) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) && CreateDirectoryW(widened, security);
}

BOOL WINAPI RemoveDirectoryA(LPCSTR name) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) && RemoveDirectoryW(widened);
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  WCHAR wideFrom[WIDE_PATH], wideTo[WIDE_PATH];
  LPCWSTR widenedFrom, widenedTo;
  return Widen(from, wideFrom, &widenedFrom) && Widen(to, wideTo, &widenedTo) &&
         MoveFileExW(widenedFrom, widenedTo, flags);
}

BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  WCHAR wideFrom[WIDE_PATH], wideTo[WIDE_PATH];
  LPCWSTR widenedFrom, widenedTo;
  return Widen(from, wideFrom, &widenedFrom) && Widen(to, wideTo, &widenedTo) &&
         CopyFileW(widenedFrom, widenedTo, failIfExists);
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) ? GetFileAttributesW(widened) : 0xFFFFFFFF;
}

BOOL WINAPI GetFileAttributesExA(LPCSTR name, DWORD level, LPVOID info) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) && GetFileAttributesExW(widened, level, info);
}

BOOL WINAPI SetFileAttributesA(LPCSTR name, DWORD attributes) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) && SetFileAttributesW(widened, attributes);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR name) {
  WCHAR wide[WIDE_PATH];
  LPCWSTR widened;
  return Widen(name, wide, &widened) && SetCurrentDirectoryW(widened);
}

DWORD WINAPI GetCurrentDirectoryA(DWORD length, LPSTR buffer) {
  WCHAR wide[WIDE_PATH];
  return GiveNarrow(GetCurrentDirectoryW(WIDE_PATH, wide), wide, buffer, length);
}

DWORD WINAPI GetTempPathA(DWORD length, LPSTR buffer) {
  WCHAR wide[WIDE_PATH];
  return GiveNarrow(GetTempPathW(WIDE_PATH, wide), wide, buffer, length);
}

DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD length, LPSTR buffer, LPSTR *filePart) {
  WCHAR wideName[WIDE_PATH], wide[WIDE_PATH];
  LPCWSTR widened;
  if (filePart != NULL) *filePart = NULL;
  if (!Widen(name, wideName, &widened)) return 0;
  DWORD result = GiveNarrow(GetFullPathNameW(widened, WIDE_PATH, wide, NULL), wide, buffer, length);
  if (filePart != NULL && result != 0 && result < length) {
    LPSTR last = NULL;
    for (LPSTR p = buffer; *p != 0; ++p)
      if (*p == '\\') last = p;
    if (last != NULL && last[1] != 0) *filePart = last + 1;
  }
  return result;
}

/* <path>\<up to 3 characters of prefix><unique in hex>.TMP; with a unique
   number of 0 the first free number from the clock on, and the file made. */
UINT WINAPI GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR name) {
  if (path == NULL || name == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  DWORD length = 0;
  while (path[length] != 0) ++length;
  if (length > MAX_PATH - 14) {
    SetLastError(ERROR_BUFFER_OVERFLOW_CODE);
    return 0;
  }
  DWORD at = 0;
  for (; at < length; ++at) name[at] = path[at];
  if (at > 0 && name[at - 1] != '\\' && name[at - 1] != '/') name[at++] = '\\';
  for (DWORD i = 0; prefix != NULL && i < 3 && prefix[i] != 0; ++i) name[at++] = prefix[i];
  BOOL create = unique == 0;
  UINT number = create ? (GetTickCount() & 0xFFFF) : (unique & 0xFFFF);
  if (number == 0) number = 1;
  for (UINT tries = 0; tries < 0xFFFF; ++tries) {
    static const char Digits[] = "0123456789ABCDEF";
    DWORD end = at;
    int shift = 12;
    while (shift > 0 && ((number >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) name[end++] = (WCHAR)Digits[(number >> shift) & 0xF];
    name[end++] = '.';
    name[end++] = 'T';
    name[end++] = 'M';
    name[end++] = 'P';
    name[end] = 0;
    if (!create) return unique;
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != (HANDLE)-1) {
      CloseHandle(file);
      return number;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS_CODE && error != ERROR_ALREADY_EXISTS_CODE) return 0;
    number = number == 0xFFFF ? 1 : number + 1;
  }
  SetLastError(ERROR_FILE_EXISTS_CODE);
  return 0;
}

UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name) {
  WCHAR widePath[WIDE_PATH], widePrefix[WIDE_PATH], wide[WIDE_PATH];
  LPCWSTR widenedPath, widenedPrefix;
  if (name == NULL || !Widen(path, widePath, &widenedPath) || !Widen(prefix, widePrefix, &widenedPrefix)) {
    if (name == NULL) SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return 0;
  }
  UINT result = GetTempFileNameW(widenedPath, widenedPrefix, unique, wide);
  if (result != 0) WideCharToMultiByte(CP_ACP, 0, wide, -1, name, MAX_PATH, NULL, NULL);
  return result;
}

BOOL WINAPI SetFilePointerEx(HANDLE file, long long distance, long long *newPosition, DWORD method) {
  LONG high = (LONG)(distance >> 32);
  DWORD low = SetFilePointer(file, (LONG)distance, &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != 0) return FALSE;
  if (newPosition != NULL) *newPosition = ((long long)high << 32) | low;
  return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE file, long long *size) {
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE_VALUE && GetLastError() != 0) return FALSE;
  *size = ((long long)high << 32) | low;
  return TRUE;
}
