/* The one Windows version programs are told: Windows XP Service Pack 3
   (5.1.2600), the last version whose programs and msvcrt.dll this system
   aims at, and one that every program of its time accepts. */
#include "kernel32_internal.h"

#define MAJOR 5
#define MINOR 1
#define BUILD 2600
#define PLATFORM_NT 2
#define WORKSTATION 1
#define ERROR_INSUFFICIENT_BUFFER_CODE 122

/* Build in the high word, minor then major version in the low one. */
DWORD WINAPI GetVersion(void) { return ((DWORD)BUILD << 16) | (MINOR << 8) | MAJOR; }

typedef struct {
  DWORD dwOSVersionInfoSize, dwMajorVersion, dwMinorVersion, dwBuildNumber, dwPlatformId;
} VersionHead;

typedef struct {
  WORD wServicePackMajor, wServicePackMinor, wSuiteMask;
  BYTE wProductType, wReserved;
} VersionTail;

/* The record is the head, the service pack's name in `unit`-byte
   characters, and in the EX form the tail. */
static BOOL FillVersion(void *info, DWORD unit) {
  VersionHead *head = info;
  DWORD plain = sizeof(VersionHead) + 128 * unit;
  DWORD extended = plain + sizeof(VersionTail);
  if (head->dwOSVersionInfoSize != plain && head->dwOSVersionInfoSize != extended) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER_CODE);
    return FALSE;
  }
  head->dwMajorVersion = MAJOR;
  head->dwMinorVersion = MINOR;
  head->dwBuildNumber = BUILD;
  head->dwPlatformId = PLATFORM_NT;
  BYTE *name = (BYTE *)(head + 1);
  static const char ServicePack[] = "Service Pack 3";
  for (DWORD i = 0; i < 128; ++i) {
    WORD c = i < sizeof ServicePack ? (BYTE)ServicePack[i] : 0;
    if (unit == 1) {
      name[i] = (BYTE)c;
    } else {
      name[2 * i] = (BYTE)c;
      name[2 * i + 1] = 0;
    }
  }
  if (head->dwOSVersionInfoSize == extended) {
    VersionTail *tail = (VersionTail *)(name + 128 * unit);
    tail->wServicePackMajor = 3;
    tail->wServicePackMinor = 0;
    tail->wSuiteMask = 0;
    tail->wProductType = WORKSTATION;
    tail->wReserved = 0;
  }
  return TRUE;
}

BOOL WINAPI GetVersionExA(void *info) { return FillVersion(info, 1); }
BOOL WINAPI GetVersionExW(void *info) { return FillVersion(info, 2); }
