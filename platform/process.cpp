// The current process: its pseudo handle and its immediate end.
#include <unistd.h>

#include <cstdio>

#include "platform/handle_table.h"
#include "platform/screenshot.h"
#include "platform/winapi.h"

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(kCurrentProcessHandle); }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (reinterpret_cast<uintptr_t>(process) != kCurrentProcessHandle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // No destructors or atexit handlers run: the guest asked for the end now.
  // Files are closed and buffered host output flushed, so nothing is lost;
  // the screen is written out first when a screenshot was asked for.
  WriteScreenshotAtExit();
  CloseAllFiles();
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}
