// DeleteFileW and MoveFileW: files by name. DeleteFileW refuses a read-only
// file and MoveFileW never replaces a file that exists, as on Windows
// (ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS); a folder moves too.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/errno_map.h"
#include "platform/winapi.h"

namespace {

bool Exists(const std::string& path) {
  struct stat64 info;
  return lstat64(path.c_str(), &info) == 0;
}

// ENOENT is a missing file when its folder exists, else a missing path.
DWORD NameError(const std::string& path, int error) {
  if (error != ENOENT) return ErrorFromErrno(error);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  return Exists(folder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR fileName) {
  const std::string path = fileName == nullptr ? std::string() : MapCePath(fileName);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // The host would unlink it from a writable folder; Windows does not.
  struct stat64 info;
  if (lstat64(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) {
    SetLastError(NameError(path, errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName) {
  const std::string from = existingName == nullptr ? std::string() : MapCePath(existingName);
  const std::string to = newName == nullptr ? std::string() : MapCePath(newName);
  if (from.empty() || to.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (!Exists(from)) {
    SetLastError(NameError(from, ENOENT));
    return FALSE;
  }
  // The check and the rename are two steps; only this one thread renames.
  if (Exists(to)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (rename(from.c_str(), to.c_str()) != 0) {
    SetLastError(NameError(to, errno));
    return FALSE;
  }
  return TRUE;
}
