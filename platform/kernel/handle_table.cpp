// Handle values come from a counter rather than from the fd, so a stale
// handle of a closed file never reaches the file opened after it.
#include "platform/kernel/handle_table.h"

#include <unistd.h>

#include <cstdint>
#include <map>

namespace {

constexpr uint32_t FirstHandle = 0x100;
constexpr uint32_t HandleStep = 4;

struct HandleTable {
  std::map<uint32_t, FileObject> files;
  uint32_t next = FirstHandle;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

uint32_t ValueOf(HANDLE handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

HANDLE AddFileHandle(const FileObject& file) {
  HandleTable& table = Table();
  // Multiples of 4 from 0x100 below 0xFFFFFFFF: never 0, -1 or 0x42.
  constexpr uint32_t Values = (0xFFFFFFFCu - FirstHandle) / HandleStep + 1;
  for (uint32_t tries = 0; tries < Values && table.files.size() < Values; ++tries) {
    const uint32_t value = table.next;
    table.next = value >= 0xFFFFFFFCu ? FirstHandle : value + HandleStep;
    if (table.files.emplace(value, file).second) {
      return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    }
  }
  return nullptr;
}

FileObject* FindFileHandle(HANDLE handle) {
  auto& files = Table().files;
  auto it = files.find(ValueOf(handle));
  return it == files.end() ? nullptr : &it->second;
}

bool RemoveFileHandle(HANDLE handle, FileObject& removed) {
  auto& files = Table().files;
  auto it = files.find(ValueOf(handle));
  if (it == files.end()) return false;
  removed = it->second;
  files.erase(it);
  return true;
}

void CloseAllFiles() {
  auto& files = Table().files;
  for (const auto& [value, file] : files) close(file.fd);
  files.clear();
}
