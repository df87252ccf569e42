// The current process: its pseudo handle and its immediate end.
#include <unistd.h>

#include <cstdio>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/process.h"
#include "platform/winapi.h"

namespace {

void (*processEndHook)() = nullptr;

}  // namespace

void SetProcessEndHook(void (*hook)()) { processEndHook = hook; }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(CurrentProcessHandle); }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  if (reinterpret_cast<uintptr_t>(process) != CurrentProcessHandle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // No destructors or atexit handlers run: the guest asked for the end now.
  // The registry is written, files closed and buffered host output flushed,
  // so nothing is lost; the hook comes first, so the screen can still be
  // written out.
  if (processEndHook != nullptr) processEndHook();
  SaveRegistryAtExit();
  CloseAllFiles();
  std::fflush(nullptr);
  _exit(static_cast<int>(exitCode));
}
