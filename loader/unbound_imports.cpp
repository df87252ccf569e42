#include "loader/unbound_imports.h"

#include <deque>
#include <vector>

#include "memory/guest_memory.h"

namespace {

constexpr uint32_t ThunkPageSize = 0x1000;
constexpr uint32_t ThunksPerPage = ThunkPageSize / UnboundThunkSize;

// Record i has the thunk at pages[i / ThunksPerPage] + (i % ThunksPerPage) *
// UnboundThunkSize. A deque, so that records stay where they are.
std::deque<UnboundImport>& Records() {
  static auto* records = new std::deque<UnboundImport>();
  return *records;
}
std::vector<uint32_t>& Pages() {
  static auto* pages = new std::vector<uint32_t>();
  return *pages;
}

template <typename Char>
std::basic_string<Char> Cut(const Char* text) {
  std::basic_string<Char> copy(text);
  if (copy.size() > MaxUnboundName) copy.resize(MaxUnboundName);
  return copy;
}

void WriteThunk(uint32_t at) {
  MemWrite8(at, 0x0F);  // the service trap
  MemWrite8(at + 1, 0xFF);
  MemWrite32(at + 2, UnboundImportNumber);
  MemWrite8(at + 6, 0xCC);  // never reached: the service does not return
  MemWrite8(at + 7, 0xCC);
}

}  // namespace

uint32_t MakeUnboundThunk(const WCHAR* importer, const char* dll, const char* function) {
  std::deque<UnboundImport>& records = Records();
  std::vector<uint32_t>& pages = Pages();
  const size_t index = records.size();
  if (index % ThunksPerPage == 0) {
    void* page = VirtualAlloc(nullptr, ThunkPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (page == nullptr) return 0;
    pages.push_back(GuestAddress(page));
  }
  records.push_back({Cut(importer), Cut(dll), Cut(function)});
  const uint32_t thunk = pages.back() + static_cast<uint32_t>(index % ThunksPerPage) * UnboundThunkSize;
  WriteThunk(thunk);
  return thunk;
}

const UnboundImport* FindUnboundImport(uint32_t address) {
  const std::vector<uint32_t>& pages = Pages();
  for (size_t page = 0; page < pages.size(); ++page) {
    const uint32_t offset = address - pages[page];
    if (offset >= ThunkPageSize || offset % UnboundThunkSize != 0) continue;
    const size_t index = page * ThunksPerPage + offset / UnboundThunkSize;
    return index < Records().size() ? &Records()[index] : nullptr;
  }
  return nullptr;
}
