/* The kernel32 exports that the guest C of global memory, waits and the
   ANSI file calls builds on, and the layouts they share. */
#ifndef TARN_KERNEL_MORE_H
#define TARN_KERNEL_MORE_H

#include "kernel32_internal.h"

#define ERROR_FILE_NOT_FOUND_CODE 2
#define ERROR_INVALID_HANDLE_CODE 6
#define ERROR_NOT_ENOUGH_MEMORY_CODE 8
#define ERROR_INVALID_PARAMETER_CODE 87
#define ERROR_INSUFFICIENT_BUFFER_CODE 122
#define ERROR_FILENAME_EXCED_RANGE_CODE 206
#define ERROR_NOT_LOCKED_CODE 158
#define ERROR_FILE_EXISTS_CODE 80
#define ERROR_POSSIBLE_DEADLOCK_CODE 1131

/* The handles of the guest's own objects (events, semaphores): slot i of a
   table is `first` + 4 i, far above the host's handles. HandleSlot gives
   the slot, or -1 for a handle that is none of the table's `count`. */
static inline HANDLE SlotHandle(DWORD first, DWORD slot) { return (HANDLE)(first + 4 * slot); }
static inline int HandleSlot(HANDLE handle, DWORD first, DWORD count) {
  DWORD value = (DWORD)handle - first;
  if ((DWORD)handle < first || value % 4 != 0 || value / 4 >= count) return -1;
  return (int)(value / 4);
}

LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
SIZE_T WINAPI HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
DWORD WINAPI GetLastError(void);
BOOL WINAPI TarnWaitForInput(DWORD wakeMask, DWORD milliseconds);

typedef struct {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FileTimeRecord;

typedef struct {
  DWORD dwFileAttributes;
  FileTimeRecord ftCreationTime;
  FileTimeRecord ftLastAccessTime;
  FileTimeRecord ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} FindDataW;

typedef struct {
  DWORD dwFileAttributes;
  FileTimeRecord ftCreationTime;
  FileTimeRecord ftLastAccessTime;
  FileTimeRecord ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} FindDataA;

HANDLE WINAPI FindFirstFileW(LPCWSTR name, FindDataW *data);
BOOL WINAPI FindNextFileW(HANDLE search, FindDataW *data);
BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPVOID security);
BOOL WINAPI RemoveDirectoryW(LPCWSTR name);
BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL WINAPI CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
DWORD WINAPI GetFileAttributesW(LPCWSTR name);
BOOL WINAPI GetFileAttributesExW(LPCWSTR name, DWORD level, LPVOID info);
BOOL WINAPI SetFileAttributesW(LPCWSTR name, DWORD attributes);
DWORD WINAPI GetFullPathNameW(LPCWSTR name, DWORD length, LPWSTR buffer, LPWSTR *filePart);
DWORD WINAPI GetCurrentDirectoryW(DWORD length, LPWSTR buffer);
BOOL WINAPI SetCurrentDirectoryW(LPCWSTR name);
DWORD WINAPI GetTempPathW(DWORD length, LPWSTR buffer);

/* The synchronisation objects of the one thread (semaphore.c, events.c):
   1 when `handle` is one and is signalled, which `take` consumes as a
   wait does; 0 when it is one that is not signalled; -1 when it is not one. */
int TakeSemaphore(HANDLE handle, BOOL take);
int TakeEvent(HANDLE handle, BOOL take);
/* Frees the object; FALSE when `handle` is not one. */
BOOL CloseSemaphore(HANDLE handle);
BOOL CloseEvent(HANDLE handle);
/* The host's CloseHandle: files and the pseudo handles. */
BOOL WINAPI TarnCloseHandle(HANDLE handle);

#endif
