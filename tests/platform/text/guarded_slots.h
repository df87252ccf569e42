// Guest argument slots for the formatter tests, placed so that the last slot
// ends a readable page and the page after it is inaccessible: a formatter
// that reads one slot more than its format asks for crashes the test.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace platform_test {

struct SlotList {
  std::vector<uint32_t> words;

  void Push(int32_t v) { words.push_back(static_cast<uint32_t>(v)); }
  void Push(uint32_t v) { words.push_back(v); }
  void Push(int64_t v) { Push(static_cast<uint64_t>(v)); }
  void Push(uint64_t v) {  // low word first, as the guest pushes it
    words.push_back(static_cast<uint32_t>(v));
    words.push_back(static_cast<uint32_t>(v >> 32));
  }
  void Push(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Push(bits);
  }
  void Push(const void* p) { words.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))); }
};

template <typename... Args>
SlotList Slots(Args... args) {
  SlotList list;
  (list.Push(args), ...);
  return list;
}

class GuardedSlots {
 public:
  explicit GuardedSlots(const SlotList& list) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mapped, MAP_FAILED);
    base_ = static_cast<uint8_t*>(mapped);
    mprotect(base_ + page_, page_, PROT_NONE);
    const size_t bytes = list.words.size() * 4;
    first_ = base_ + page_ - bytes;
    if (bytes != 0) std::memcpy(first_, list.words.data(), bytes);
  }
  ~GuardedSlots() { munmap(base_, 2 * page_); }
  GuardedSlots(const GuardedSlots&) = delete;
  GuardedSlots& operator=(const GuardedSlots&) = delete;

  const void* address() const { return first_; }

 private:
  size_t page_ = 0;
  uint8_t* base_ = nullptr;
  uint8_t* first_ = nullptr;
};

}  // namespace platform_test
