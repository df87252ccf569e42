// DuplicateHandle for the handles this process has: its files and itself.
#include <fcntl.h>
#include <unistd.h>

#include "platform/kernel/handle_table.h"
#include "platform/winapi.h"

namespace {

bool IsThisProcess(HANDLE process) { return reinterpret_cast<uintptr_t>(process) == CurrentProcessHandle; }

}  // namespace

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD access, BOOL,
                     DWORD options) {
  if (!IsThisProcess(sourceProcess) || !IsThisProcess(targetProcess) ||
      (options & ~(DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (IsThisProcess(source)) {
    if (target != nullptr) *target = source;
    return TRUE;
  }
  const FileObject* file = FindFileHandle(source);
  if (file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  FileObject copy = *file;
  if ((options & DUPLICATE_SAME_ACCESS) == 0) {
    // The new handle may have less access than the open file, never more.
    copy.canRead = copy.canRead && (access & GENERIC_READ) != 0;
    copy.canWrite = copy.canWrite && (access & GENERIC_WRITE) != 0;
  }
  if (target != nullptr) {
    copy.fd = fcntl(file->fd, F_DUPFD_CLOEXEC, 3);
    HANDLE added = copy.fd < 0 ? nullptr : AddFileHandle(copy);
    if (added == nullptr) {
      if (copy.fd >= 0) close(copy.fd);
      SetLastError(ERROR_TOO_MANY_OPEN_FILES);
      return FALSE;
    }
    *target = added;
  }
  if ((options & DUPLICATE_CLOSE_SOURCE) != 0) CloseHandle(source);
  return TRUE;
}
