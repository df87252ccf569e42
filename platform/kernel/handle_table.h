// The kernel handle table: the handles CreateFileW returns and CloseHandle
// takes. Handle values are small multiples of 4 that are never 0, never
// INVALID_HANDLE_VALUE and never the process pseudo handle 0x42, and a
// closed value is not handed out again until the counter has wrapped.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

// What GetCurrentProcess returns: a pseudo handle, not in the table.
constexpr uintptr_t CurrentProcessHandle = 0x42;

struct FileObject {
  int fd;
  bool canRead;
  bool canWrite;
};

// Null when no value is free.
HANDLE AddFileHandle(const FileObject& file);

// The open file behind `handle`, or null.
FileObject* FindFileHandle(HANDLE handle);

// Forgets `handle`; false when it was not open. The caller closes the fd.
bool RemoveFileHandle(HANDLE handle, FileObject& removed);

// Closes every open file, as the end of the process does.
void CloseAllFiles();
