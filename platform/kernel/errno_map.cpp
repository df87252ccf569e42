// errno -> Windows last error. ENOENT is refined by the file calls, which
// know whether the file or a folder on its path is missing.
#include "platform/kernel/errno_map.h"

#include <cerrno>

namespace {

struct ErrnoRow {
  int error;
  DWORD code;
};

// clang-format off
constexpr ErrnoRow ErrnoTable[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},  // Windows refuses to open a folder as a file
    {EROFS, ERROR_WRITE_PROTECT},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EFAULT, ERROR_NOACCESS},  // a guest buffer that is not mapped
    {EIO, ERROR_GEN_FAILURE},
};
// clang-format on

}  // namespace

DWORD ErrorFromErrno(int error) {
  for (const ErrnoRow& row : ErrnoTable) {
    if (row.error == error) return row.code;
  }
  return ERROR_GEN_FAILURE;
}
