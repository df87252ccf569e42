/* What the guest C of the everyday calls shares: the calls the host serves
   for them, the records they take, and text conversion to and from the
   ANSI code page in blocks of the process heap. */
#ifndef TARN_KERNEL32_COMMON_CALLS_H
#define TARN_KERNEL32_COMMON_CALLS_H

#include "kernel32_internal.h"

#define ERROR_FILE_NOT_FOUND_CODE 2
#define ERROR_ACCESS_DENIED_CODE 5
#define ERROR_INVALID_HANDLE_CODE 6
#define ERROR_NOT_ENOUGH_MEMORY_CODE 8
#define ERROR_INVALID_PARAMETER_CODE 87
#define ERROR_INSUFFICIENT_BUFFER_CODE 122
#define ERROR_ENVVAR_NOT_FOUND_CODE 203
#define ERROR_INVALID_FLAGS_CODE 1004

typedef struct {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FileTimeRecord;

typedef struct {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TimeZoneRecord;

/* What VirtualQuery reports of a region. */
typedef struct {
  void *BaseAddress;
  void *AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
} RegionInfo;

int WINAPI CompareStringW(LCID locale, DWORD flags, LPCWSTR a, int aCount, LPCWSTR b, int bCount);
int WINAPI LCMapStringW(LCID locale, DWORD flags, LPCWSTR source, int sourceCount, LPWSTR out, int outCount);
DWORD WINAPI GetTimeZoneInformation(TimeZoneRecord *zone);
int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME *date, LPCWSTR format, LPWSTR out, int count);
int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME *time, LPCWSTR format, LPWSTR out, int count);
DWORD WINAPI GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size,
                                      LPCWSTR file);
BOOL WINAPI WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR section, LPWSTR out, DWORD size, LPCWSTR file);
BOOL WINAPI WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR lines, LPCWSTR file);
ULONG_PTR WINAPI VirtualQuery(LPCVOID address, void *info, SIZE_T size);

/* A copy of `text` (count -1: up to its terminator, which is copied too;
   else `count` characters and a terminator) in the process heap; null for
   null text. `*length` gets the wide count, terminator excluded. */
LPWSTR TarnWideCopy(LPCSTR text, int count, int *length);
/* The wide text as ANSI into `out` of `size` bytes; the count written. */
int TarnNarrowInto(LPCWSTR text, int count, LPSTR out, int size);
void TarnFree(void *block);

#endif
