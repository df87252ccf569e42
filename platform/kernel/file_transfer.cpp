// MoveFileExW and CopyFileW, and the two calls that act on an open file's
// data as a whole: SetEndOfFile and FlushFileBuffers.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/errno_map.h"
#include "platform/kernel/file_facts.h"
#include "platform/kernel/handle_table.h"
#include "platform/winapi.h"

namespace {

bool StatOf(const std::string& path, struct stat64& info) { return stat64(path.c_str(), &info) == 0; }

// Writes all of `size` bytes; false with errno set when the disk refuses.
bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the data of `from` to a new or truncated `to`; errno on failure,
// and a partial copy is removed.
bool CopyData(const std::string& from, const std::string& to, const struct stat64& source, bool mayReplace) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_LARGEFILE);
  if (in < 0) return false;
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE | (mayReplace ? 0 : O_EXCL);
  const int out = open(to.c_str(), flags, 0666);
  if (out < 0) {
    const int error = errno;
    close(in);
    errno = error;
    return false;
  }
  char buffer[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  const int error = errno;
  if (ok) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    futimens(out, times);
    fchmod(out, source.st_mode & 07777);
  }
  close(in);
  if (close(out) != 0 && ok) ok = false;
  if (!ok) {
    unlink(to.c_str());
    errno = error;
  }
  return ok;
}

// An open file the handle may write; null, with the last error, if none.
FileObject* WritableFile(HANDLE file) {
  FileObject* object = FindFileHandle(file);
  if (object == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
  } else if (!object->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return object;
}

}  // namespace

BOOL CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
  const std::string from = HostPathOf(existingName);
  const std::string to = HostPathOf(newName);
  if (from.empty() || to.empty()) return FALSE;
  struct stat64 source;
  if (!StatOf(from, source)) {
    SetLastError(NameError(from, errno));
    return FALSE;
  }
  if (S_ISDIR(source.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct stat64 target;
  if (StatOf(to, target)) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // A file onto itself would be truncated before it is read.
    if (S_ISDIR(target.st_mode) || (target.st_dev == source.st_dev && target.st_ino == source.st_ino)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if ((target.st_mode & S_IWUSR) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (!CopyData(from, to, source, !failIfExists)) {
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : NameError(to, errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags) {
  constexpr DWORD Known =
      MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_WRITE_THROUGH;
  if ((flags & ~Known) != 0 || (flags & MOVEFILE_DELAY_UNTIL_REBOOT) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string from = HostPathOf(existingName);
  const std::string to = HostPathOf(newName);
  if (from.empty() || to.empty()) return FALSE;
  struct stat64 source;
  if (lstat64(from.c_str(), &source) != 0) {
    SetLastError(NameError(from, errno));
    return FALSE;
  }
  struct stat64 target;
  if (lstat64(to.c_str(), &target) == 0) {
    const bool same = target.st_dev == source.st_dev && target.st_ino == source.st_ino;
    if (!same && (flags & MOVEFILE_REPLACE_EXISTING) == 0) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // Windows replaces files only: a folder in the way stays.
    if (!same && (S_ISDIR(target.st_mode) || S_ISDIR(source.st_mode))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0 && !S_ISDIR(source.st_mode)) {
    if (CopyData(from, to, source, true) && unlink(from.c_str()) == 0) return TRUE;
  } else if (errno == EXDEV) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return FALSE;
  }
  SetLastError(NameError(to, errno));
  return FALSE;
}

BOOL SetEndOfFile(HANDLE file) {
  FileObject* object = WritableFile(file);
  if (object == nullptr) return FALSE;
  const off64_t position = lseek64(object->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate64(object->fd, position) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  // Writes are not buffered; this asks the disk to keep what it was given.
  // A handle without write access is refused, as on Windows.
  FileObject* object = WritableFile(file);
  if (object == nullptr) return FALSE;
  if (fsync(object->fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastError(ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
