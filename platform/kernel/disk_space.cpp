// The free and total space of the host file system under a CE path, and
// the one kind of drive there is.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/winapi.h"

namespace {

bool StatusOf(LPCWSTR path, struct statvfs& status) {
  const std::string host = path == nullptr ? std::string(".") : MapCePath(path);
  if (host.empty() || statvfs(host.c_str(), &status) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

DWORD Capped(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value); }

}  // namespace

BOOL GetDiskFreeSpaceExW(LPCWSTR path, uint64_t* freeToCaller, uint64_t* total, uint64_t* free) {
  struct statvfs status {};
  if (!StatusOf(path, status)) return FALSE;
  const uint64_t unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
  if (freeToCaller != nullptr) *freeToCaller = static_cast<uint64_t>(status.f_bavail) * unit;
  if (total != nullptr) *total = static_cast<uint64_t>(status.f_blocks) * unit;
  if (free != nullptr) *free = static_cast<uint64_t>(status.f_bfree) * unit;
  return TRUE;
}

BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters) {
  struct statvfs status {};
  if (!StatusOf(root, status)) return FALSE;
  constexpr uint64_t Sector = 512;
  const uint64_t unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
  const uint64_t sectors = unit >= Sector ? unit / Sector : 1;
  const uint64_t cluster = sectors * Sector;
  if (sectorsPerCluster != nullptr) *sectorsPerCluster = static_cast<DWORD>(sectors);
  if (bytesPerSector != nullptr) *bytesPerSector = static_cast<DWORD>(Sector);
  if (freeClusters != nullptr) *freeClusters = Capped(static_cast<uint64_t>(status.f_bavail) * unit / cluster);
  if (totalClusters != nullptr) *totalClusters = Capped(static_cast<uint64_t>(status.f_blocks) * unit / cluster);
  return TRUE;
}

UINT GetDriveTypeW(LPCWSTR root) {
  if (root == nullptr) return DRIVE_FIXED;
  const std::string host = MapCePath(root);
  struct stat status {};
  return !host.empty() && stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}
