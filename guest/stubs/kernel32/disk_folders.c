/* The ANSI twins of the disk and folder calls, and the system folder:
   \Windows, where the DLLs are, as a program that loads one by path
   expects. */
#include "common_calls.h"

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR path, void *freeToCaller, void *total, void *free);
BOOL WINAPI GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                              LPDWORD totalClusters);
UINT WINAPI GetDriveTypeW(LPCWSTR root);
UINT WINAPI GetWindowsDirectoryW(LPWSTR out, UINT size);

BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR path, void *freeToCaller, void *total, void *free) {
  int n;
  LPWSTR wide = TarnWideCopy(path, -1, &n);
  BOOL done = GetDiskFreeSpaceExW(wide, freeToCaller, total, free);
  TarnFree(wide);
  return done;
}

BOOL WINAPI GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                              LPDWORD totalClusters) {
  int n;
  LPWSTR wide = TarnWideCopy(root, -1, &n);
  BOOL done = GetDiskFreeSpaceW(wide, sectorsPerCluster, bytesPerSector, freeClusters, totalClusters);
  TarnFree(wide);
  return done;
}

UINT WINAPI GetDriveTypeA(LPCSTR root) {
  int n;
  LPWSTR wide = TarnWideCopy(root, -1, &n);
  UINT type = GetDriveTypeW(wide);
  TarnFree(wide);
  return type;
}

/* The length without the terminator, or the size needed with it. */
static UINT Deliver(LPCWSTR path, UINT length, LPSTR out, UINT size) {
  int bytes = TarnNarrowInto(path, (int)length + 1, NULL, 0);
  if (out == NULL || size < (UINT)bytes) return (UINT)bytes;
  return (UINT)TarnNarrowInto(path, (int)length + 1, out, (int)size) - 1;
}

UINT WINAPI GetWindowsDirectoryA(LPSTR out, UINT size) {
  WCHAR path[1024];
  UINT length = GetWindowsDirectoryW(path, 1024);
  return length == 0 || length >= 1024 ? 0 : Deliver(path, length, out, size);
}

static const WCHAR SystemFolder[] = {'\\', 'W', 'i', 'n', 'd', 'o', 'w', 's', 0};

UINT WINAPI GetSystemDirectoryW(LPWSTR out, UINT size) {
  UINT length = sizeof SystemFolder / sizeof SystemFolder[0] - 1;
  if (out == NULL || size <= length) return length + 1;
  for (UINT i = 0; i <= length; ++i) out[i] = SystemFolder[i];
  return length;
}

UINT WINAPI GetSystemDirectoryA(LPSTR out, UINT size) {
  return Deliver(SystemFolder, sizeof SystemFolder / sizeof SystemFolder[0] - 1, out, size);
}
