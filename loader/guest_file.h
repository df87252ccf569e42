// The loader's reader of one image file: open, seek to absolute offsets,
// read exact byte counts, close.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

struct GuestFile {
  BOOL isOpen = FALSE;
  BOOL hasPath = FALSE;
  HANDLE handle = INVALID_HANDLE_VALUE;
  WCHAR filePath[MAX_PATH] = {};
};

// Copies the path; false (nothing set) when it is longer than MAX_PATH - 1
// characters, which would not fit without cutting it.
bool SetGuestFilePath(GuestFile& file, LPCWSTR path);
bool OpenGuestFile(GuestFile& file);
// Fails when not open, for a null buffer or a count of 0, and on a short read.
bool ReadGuestFile(GuestFile& file, void* buffer, uint32_t count);
bool SeekGuestFile(GuestFile& file, uint32_t offset);
// The file's size in bytes; false when it is unknown or 2 GiB or more.
bool GuestFileSize(GuestFile& file, uint32_t& size);
void CloseGuestFile(GuestFile& file);

// Characters of a NUL-terminated wide string, counting no further than
// `limit` + 1 so that an over-long string is recognised without reading all
// of it.
uint32_t BoundedWideLength(LPCWSTR text, uint32_t limit);
