// File attributes and folders by name. The host's disk holds only the
// read-only bit of a file's attributes; the rest that Windows can set on a
// file are kept here by host path for as long as the process runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/errno_map.h"
#include "platform/kernel/file_facts.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;
// What SetFileAttributesW accepts; others (compressed, encrypted...) need
// calls of their own on Windows too.
constexpr DWORD SettableAttributes = KeptAttributes | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NORMAL | 0x00002000 /* NOT_CONTENT_INDEXED */;

std::map<std::string, DWORD>& Kept() {
  static std::map<std::string, DWORD> kept;
  return kept;
}

// The host path of a guest name and what the host knows of it; false, with
// the last error, when the name or the file is not there.
bool StatName(LPCWSTR name, std::string& path, struct stat64& info) {
  path = HostPathOf(name);
  if (path.empty()) return false;
  if (stat64(path.c_str(), &info) == 0) return true;
  SetLastError(NameError(path, errno));
  return false;
}

}  // namespace

DWORD NameError(const std::string& path, int error) {
  if (error != ENOENT) return ErrorFromErrno(error);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat64 info;
  return stat64(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

std::string HostPathOf(LPCWSTR name) {
  const std::string path = name == nullptr ? std::string() : MapCePath(name);
  if (path.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
  return path;
}

DWORD AttributesOf(const std::string& path, const struct stat64& info) {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  const auto kept = Kept().find(path);
  if (kept != Kept().end()) attributes |= kept->second;
  return attributes;
}

FILETIME FileTimeOf(const struct timespec& time) {
  // 1601-01-01 to 1970-01-01 in 100 ns units.
  constexpr int64_t EpochOffset = INT64_C(116444736000000000);
  const int64_t ticks = EpochOffset + static_cast<int64_t>(time.tv_sec) * 10000000 + time.tv_nsec / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
  std::string path;
  struct stat64 info;
  return StatName(fileName, path, info) ? AttributesOf(path, info) : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesExW(LPCWSTR fileName, DWORD infoLevel, LPVOID info) {
  if (infoLevel != GetFileExInfoStandard || info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path;
  struct stat64 host;
  if (!StatName(fileName, path, host)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = AttributesOf(path, host);
  // The host keeps no creation time; the last status change stands for it.
  data->ftCreationTime = FileTimeOf(host.st_ctim);
  data->ftLastAccessTime = FileTimeOf(host.st_atim);
  data->ftLastWriteTime = FileTimeOf(host.st_mtim);
  const uint64_t size = S_ISDIR(host.st_mode) ? 0 : static_cast<uint64_t>(host.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
  if ((attributes & ~SettableAttributes) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path;
  struct stat64 info;
  if (!StatName(fileName, path, info)) return FALSE;
  // Read-only takes the write bits away from everyone, and gives the owner's back.
  const mode_t writable = (info.st_mode & ~static_cast<mode_t>(0222)) | S_IWUSR;
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? info.st_mode & ~static_cast<mode_t>(0222)
                      : (info.st_mode & S_IWUSR) != 0             ? info.st_mode
                                                                  : writable;
  if (mode != info.st_mode && chmod(path.c_str(), mode & 07777) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  if ((attributes & KeptAttributes) != 0) {
    Kept()[path] = attributes & KeptAttributes;
  } else {
    Kept().erase(path);
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPVOID /*securityAttributes*/) {
  const std::string path = HostPathOf(pathName);
  if (path.empty()) return FALSE;
  if (mkdir(path.c_str(), 0777) != 0) {
    // A missing parent is a missing path, whatever is above it.
    SetLastError(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
  std::string path;
  struct stat64 info;
  if (!StatName(pathName, path, info)) return FALSE;
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (rmdir(path.c_str()) != 0) {
    SetLastError(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno));
    return FALSE;
  }
  Kept().erase(path);
  return TRUE;
}
