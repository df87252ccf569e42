#include "loader/guest_file.h"

uint32_t BoundedWideLength(LPCWSTR text, uint32_t limit) {
  uint32_t length = 0;
  while (length <= limit && text[length] != 0) ++length;
  return length;
}

bool SetGuestFilePath(GuestFile& file, LPCWSTR path) {
  uint32_t length = BoundedWideLength(path, MAX_PATH - 1);
  if (length > MAX_PATH - 1) return false;
  for (uint32_t i = 0; i < length; ++i) file.filePath[i] = path[i];
  file.filePath[length] = 0;
  file.hasPath = TRUE;
  return true;
}

bool OpenGuestFile(GuestFile& file) {
  if (!file.hasPath) return false;
  CloseGuestFile(file);
  file.handle =
      CreateFileW(file.filePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file.handle == INVALID_HANDLE_VALUE) return false;
  file.isOpen = TRUE;
  return true;
}

bool ReadGuestFile(GuestFile& file, void* buffer, uint32_t count) {
  if (!file.isOpen || buffer == nullptr || count == 0) return false;
  DWORD read = 0;
  if (!ReadFile(file.handle, buffer, count, &read, nullptr)) return false;
  return read == count;
}

bool SeekGuestFile(GuestFile& file, uint32_t offset) {
  if (!file.isOpen) return false;
  SetFilePointer(file.handle, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
  return true;
}

bool GuestFileSize(GuestFile& file, uint32_t& size) {
  if (!file.isOpen) return false;
  DWORD high = 0;
  DWORD low = GetFileSize(file.handle, &high);
  // INVALID_FILE_SIZE is caught here too. Offsets go to SetFilePointer as a
  // signed 32-bit distance, so larger files are refused.
  if (high != 0 || low > 0x7FFFFFFF) return false;
  size = low;
  return true;
}

void CloseGuestFile(GuestFile& file) {
  if (file.isOpen) {
    CloseHandle(file.handle);
    file.handle = INVALID_HANDLE_VALUE;
    file.isOpen = FALSE;
  }
}
