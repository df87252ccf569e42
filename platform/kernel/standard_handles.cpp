// The three standard handles: the host's standard input, output and error,
// each behind a file handle of its own. The handle holds a duplicate of the
// descriptor, so that a guest closing it (or the end of the process closing
// every file) leaves the host's own streams open for its last lines.
#include <fcntl.h>

#include "platform/kernel/handle_table.h"
#include "platform/winapi.h"

namespace {

struct StandardStream {
  DWORD which;
  int fd;
  bool canRead;
  bool canWrite;
};

// clang-format off
constexpr StandardStream Streams[] = {
    /* STD_INPUT_HANDLE  */ {STD_INPUT_HANDLE, 0, true, false},
    /* STD_OUTPUT_HANDLE */ {STD_OUTPUT_HANDLE, 1, false, true},
    /* STD_ERROR_HANDLE  */ {STD_ERROR_HANDLE, 2, false, true},
};
// clang-format on

HANDLE Opened[3];

}  // namespace

HANDLE GetStdHandle(DWORD which) {
  for (size_t i = 0; i < 3; ++i) {
    const StandardStream& stream = Streams[i];
    if (stream.which != which) continue;
    // A handle the guest closed is opened again, as a fresh duplicate.
    if (Opened[i] != nullptr && FindFileHandle(Opened[i]) != nullptr) return Opened[i];
    const int fd = fcntl(stream.fd, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
      // A host started without that stream: Windows gives null then.
      Opened[i] = nullptr;
      return nullptr;
    }
    Opened[i] = AddFileHandle(FileObject{fd, stream.canRead, stream.canWrite});
    return Opened[i];
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return INVALID_HANDLE_VALUE;
}
