// GetFileType: what the host descriptor behind a handle is, so a program
// can tell a redirected standard stream (a disk file or a pipe) from a
// terminal.
#include <sys/stat.h>

#include "platform/kernel/handle_table.h"
#include "platform/winapi.h"

DWORD GetFileType(HANDLE file) {
  const FileObject* object = FindFileHandle(file);
  struct stat status {};
  if (object == nullptr || fstat(object->fd, &status) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  SetLastError(ERROR_SUCCESS);  // FILE_TYPE_UNKNOWN is also an answer
  if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(status.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}
