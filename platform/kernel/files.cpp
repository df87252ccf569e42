// The file calls over file descriptors. Writes go straight to the
// descriptor, with no buffer in between, so a process that ends at once
// (TerminateProcess) loses nothing it wrote.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/kernel/ce_paths.h"
#include "platform/kernel/errno_map.h"
#include "platform/kernel/handle_table.h"
#include "platform/winapi.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat64 info;
  return stat64(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ENOENT means a missing file when its folder exists, else a missing path.
DWORD OpenError(const std::string& path, int error) {
  if (error != ENOENT) return ErrorFromErrno(error);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return IsFolder(folder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// open() for one disposition; `existed` tells whether the file was there.
int OpenForDisposition(const std::string& path, int access, DWORD disposition, bool& existed) {
  constexpr int Common = O_CLOEXEC | O_LARGEFILE;
  constexpr mode_t Mode = 0666;
  existed = false;
  switch (disposition) {
    case CREATE_NEW: return open(path.c_str(), access | Common | O_CREAT | O_EXCL, Mode);
    case OPEN_EXISTING: existed = true; return open(path.c_str(), access | Common);
    case TRUNCATE_EXISTING: existed = true; return open(path.c_str(), access | Common | O_TRUNC);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Create first so the result can say whether the file was there.
      int fd = open(path.c_str(), access | Common | O_CREAT | O_EXCL, Mode);
      if (fd >= 0 || errno != EEXIST) return fd;
      existed = true;
      const int truncate = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      return open(path.c_str(), access | Common | truncate);
    }
    default: errno = EINVAL; return -1;
  }
}

FileObject* FindOpenFile(HANDLE file) {
  FileObject* object = FindFileHandle(file);
  if (object == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/, LPVOID /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  const bool canRead = (desiredAccess & GENERIC_READ) != 0;
  const bool canWrite = (desiredAccess & GENERIC_WRITE) != 0;
  if (fileName == nullptr || creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
      (creationDisposition == TRUNCATE_EXISTING && !canWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = MapCePath(fileName);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }

  // Without GENERIC_READ or GENERIC_WRITE a handle still opens (to ask the
  // size, say), but reads and writes on it are refused.
  const int access = canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
  bool existed = false;
  const int fd = OpenForDisposition(path, access, creationDisposition, existed);
  if (fd < 0) {
    SetLastError(OpenError(path, errno));
    return INVALID_HANDLE_VALUE;
  }
  // Opened read-only, a folder slips through open(); Windows refuses it.
  struct stat64 info;
  if (fstat64(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = AddFileHandle(FileObject{fd, canRead, canWrite});
  if (handle == nullptr) {
    close(fd);
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  const bool reportsExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID /*overlapped*/) {
  if (bytesRead != nullptr) *bytesRead = 0;
  FileObject* object = FindOpenFile(file);
  if (object == nullptr) return FALSE;
  if (bytesRead == nullptr || (buffer == nullptr && bytesToRead != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!object->canRead) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto* bytes = static_cast<uint8_t*>(buffer);
  DWORD done = 0;
  while (done < bytesToRead) {
    const ssize_t n = read(object->fd, bytes + done, bytesToRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *bytesRead = done;
      SetLastError(ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with what was there
    done += static_cast<DWORD>(n);
  }
  *bytesRead = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID /*overlapped*/) {
  if (bytesWritten != nullptr) *bytesWritten = 0;
  FileObject* object = FindOpenFile(file);
  if (object == nullptr) return FALSE;
  if (bytesWritten == nullptr || (buffer == nullptr && bytesToWrite != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!object->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  DWORD done = 0;
  while (done < bytesToWrite) {
    const ssize_t n = write(object->fd, bytes + done, bytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *bytesWritten = done;
      SetLastError(n == 0 ? ERROR_DISK_FULL : ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  *bytesWritten = done;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  FileObject* object = FindOpenFile(file);
  if (object == nullptr) return INVALID_SET_FILE_POINTER;

  // With a high part the distance is one signed 64-bit value.
  int64_t distance = distanceToMove;
  if (distanceToMoveHigh != nullptr) {
    const uint64_t high = static_cast<uint32_t>(*distanceToMoveHigh);
    distance = static_cast<int64_t>((high << 32) | static_cast<uint32_t>(distanceToMove));
  }
  int64_t origin = 0;
  if (moveMethod == FILE_CURRENT) {
    origin = lseek64(object->fd, 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat64 info;
    origin = fstat64(object->fd, &info) == 0 ? info.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (origin < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distance < -origin) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (distance > 0 && distance > INT64_MAX - origin) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  const int64_t position = origin + distance;
  // Without a high part the caller could not see a position past 4 GB.
  if (distanceToMoveHigh == nullptr && position > INT64_C(0xFFFFFFFF)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek64(object->fd, position, SEEK_SET) < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh != nullptr) *distanceToMoveHigh = static_cast<LONG>(position >> 32);
  // A low part of 0xFFFFFFFF is a valid position; the cleared error says so.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  FileObject* object = FindOpenFile(file);
  if (object == nullptr) return INVALID_FILE_SIZE;
  struct stat64 info;
  if (fstat64(object->fd, &info) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL CloseHandle(HANDLE object) {
  // Closing the process pseudo handle does nothing, and succeeds.
  if (reinterpret_cast<uintptr_t>(object) == CurrentProcessHandle) return TRUE;
  FileObject file;
  if (!RemoveFileHandle(object, file)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle is gone either way; a failed close may have lost data.
  if (close(file.fd) != 0 && errno != EINTR) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
