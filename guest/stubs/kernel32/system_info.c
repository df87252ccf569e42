/* What a program asks about the machine. The figures are fixed, so that a
   run comes out the same on every host: one i686 processor (the
   interpreter's own), 4 KiB pages, reservations on 64 KiB boundaries, and
   the whole 32-bit range for guest memory, which the host places where it
   likes. The memory figures are those of a modest machine: 256 MiB of
   memory, 192 MiB of it free, and a 2 GiB address space. The computer is
   called TARN. */
#include "kernel_more.h"

typedef struct {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
} SystemInfo;

typedef struct {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
} MemoryStatus;

typedef struct {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  unsigned long long ullTotalPhys;
  unsigned long long ullAvailPhys;
  unsigned long long ullTotalPageFile;
  unsigned long long ullAvailPageFile;
  unsigned long long ullTotalVirtual;
  unsigned long long ullAvailVirtual;
  unsigned long long ullAvailExtendedVirtual;
} MemoryStatusEx;

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_INTEL_PENTIUM 586
#define MIB (1024u * 1024u)
#define TOTAL_PHYS (256u * MIB)
#define AVAIL_PHYS (192u * MIB)
#define TOTAL_PAGE_FILE (512u * MIB)
#define AVAIL_PAGE_FILE (448u * MIB)
#define TOTAL_VIRTUAL (2048u * MIB - 128u * 1024u)
#define AVAIL_VIRTUAL (1792u * MIB)

void WINAPI GetSystemInfo(SystemInfo *info) {
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  info->wReserved = 0;
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = (LPVOID)0x00010000;
  info->lpMaximumApplicationAddress = (LPVOID)0xFFFEFFFF;
  info->dwActiveProcessorMask = 1;
  info->dwNumberOfProcessors = 1;
  info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
  info->dwAllocationGranularity = 0x10000;
  info->wProcessorLevel = 6; /* family 6: i686 */
  info->wProcessorRevision = 0;
}

void WINAPI GetNativeSystemInfo(SystemInfo *info) { GetSystemInfo(info); }

void WINAPI GlobalMemoryStatus(MemoryStatus *status) {
  status->dwLength = sizeof *status;
  status->dwMemoryLoad = (TOTAL_PHYS - AVAIL_PHYS) / (TOTAL_PHYS / 100);
  status->dwTotalPhys = TOTAL_PHYS;
  status->dwAvailPhys = AVAIL_PHYS;
  status->dwTotalPageFile = TOTAL_PAGE_FILE;
  status->dwAvailPageFile = AVAIL_PAGE_FILE;
  status->dwTotalVirtual = TOTAL_VIRTUAL;
  status->dwAvailVirtual = AVAIL_VIRTUAL;
}

BOOL WINAPI GlobalMemoryStatusEx(MemoryStatusEx *status) {
  if (status == NULL || status->dwLength != sizeof *status) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  status->dwMemoryLoad = (TOTAL_PHYS - AVAIL_PHYS) / (TOTAL_PHYS / 100);
  status->ullTotalPhys = TOTAL_PHYS;
  status->ullAvailPhys = AVAIL_PHYS;
  status->ullTotalPageFile = TOTAL_PAGE_FILE;
  status->ullAvailPageFile = AVAIL_PAGE_FILE;
  status->ullTotalVirtual = TOTAL_VIRTUAL;
  status->ullAvailVirtual = AVAIL_VIRTUAL;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

static const char ComputerName[] = "TARN";

/* The size is in characters, the terminator included; too small a buffer
   gets the size it needs. `wide` says which kind of characters `buffer` takes. */
static BOOL GiveComputerName(void *buffer, LPDWORD size, BOOL wide) {
  DWORD length = sizeof ComputerName - 1;
  if (size == NULL || buffer == NULL || *size <= length) {
    if (size != NULL) *size = length + 1;
    SetLastError(size == NULL ? ERROR_INVALID_PARAMETER_CODE : 111 /* ERROR_BUFFER_OVERFLOW */);
    return FALSE;
  }
  for (DWORD i = 0; i <= length; ++i) {
    if (wide) {
      ((WCHAR *)buffer)[i] = (WCHAR)ComputerName[i];
    } else {
      ((char *)buffer)[i] = ComputerName[i];
    }
  }
  *size = length;
  return TRUE;
}

BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) { return GiveComputerName(buffer, size, FALSE); }
BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) { return GiveComputerName(buffer, size, TRUE); }
