#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

bool AllBytes(const void* p, size_t n, uint8_t value) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  return std::all_of(bytes, bytes + n, [value](uint8_t b) { return b == value; });
}

// A growable heap of its own, destroyed at the end of the test.
struct TestHeap {
  HANDLE handle = HeapCreate(0, 0, 0);
  ~TestHeap() { HeapDestroy(handle); }
};

TEST(Heaps, ZeroMemoryClearsReusedBlocks) {
  TestHeap heap;
  ASSERT_NE(heap.handle, nullptr);
  for (SIZE_T size : {1u, 24u, 1000u, 16384u, 100000u}) {
    void* dirty = HeapAlloc(heap.handle, 0, size);
    ASSERT_NE(dirty, nullptr) << size;
    std::memset(dirty, 0xAA, size);
    ASSERT_TRUE(HeapFree(heap.handle, 0, dirty));
    void* clean = HeapAlloc(heap.handle, HEAP_ZERO_MEMORY, size);
    ASSERT_NE(clean, nullptr) << size;
    EXPECT_TRUE(AllBytes(clean, size, 0)) << size;
    EXPECT_EQ(HeapSize(heap.handle, 0, clean), size);
    HeapFree(heap.handle, 0, clean);
  }
}

TEST(Heaps, ManySmallBlocksAreAlignedDisjointAndReused) {
  TestHeap heap;
  std::vector<uint8_t*> blocks;
  for (uint32_t i = 0; i < 50000; ++i) {
    const SIZE_T size = i % 300;
    auto* block = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, size));
    ASSERT_NE(block, nullptr) << i;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u) << i;
    std::memset(block, static_cast<int>(i & 0xFF), size);
    blocks.push_back(block);
  }
  // Every block still holds its own pattern: none overlaps another.
  for (uint32_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(HeapSize(heap.handle, 0, blocks[i]), i % 300);
    ASSERT_TRUE(AllBytes(blocks[i], i % 300, static_cast<uint8_t>(i & 0xFF))) << i;
  }
  const std::set<uint8_t*> before(blocks.begin(), blocks.end());
  EXPECT_EQ(before.size(), blocks.size());  // size 0 blocks are distinct too
  for (uint8_t* block : blocks) ASSERT_TRUE(HeapFree(heap.handle, 0, block));

  // The same requests again are served from the freed blocks.
  size_t reused = 0;
  for (uint32_t i = 0; i < blocks.size(); ++i) {
    void* block = HeapAlloc(heap.handle, 0, i % 300);
    reused += before.count(static_cast<uint8_t*>(block));
  }
  EXPECT_EQ(reused, blocks.size());
}

TEST(Heaps, LargeBlocksHoldMegabytesAndGiveThemBack) {
  TestHeap heap;
  constexpr SIZE_T Size = 8 * 1024 * 1024 + 3;
  auto* block = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, Size));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
  EXPECT_TRUE(AllBytes(block, Size, 0));  // fresh pages
  block[0] = 1;
  block[Size - 1] = 2;
  EXPECT_EQ(HeapSize(heap.handle, 0, block), Size);
  EXPECT_TRUE(HeapFree(heap.handle, 0, block));
  EXPECT_FALSE(HeapFree(heap.handle, 0, block));

  // Many large blocks in turn: memory that is given back can be had again.
  for (int i = 0; i < 64; ++i) {
    void* big = HeapAlloc(heap.handle, HEAP_ZERO_MEMORY, 32 * 1024 * 1024);
    ASSERT_NE(big, nullptr) << i;
    ASSERT_TRUE(HeapFree(heap.handle, 0, big));
  }
}

TEST(Heaps, ReAllocKeepsContentsWhenGrowingAndShrinking) {
  struct Case {
    SIZE_T from;
    SIZE_T to;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {10, 12, "within the block's size class: stays"},
      {100, 4000, "to a larger class: moves"},
      {4000, 100, "to a smaller size: the first bytes survive"},
      {1000, 100000, "small to large"},
      {100000, 3000000, "large to larger"},
      {3000000, 20000, "large shrinking but still large"},
      {3000000, 50, "large to small"},
      {64, 0, "down to nothing"},
  };
  // clang-format on
  TestHeap heap;
  for (const Case& c : cases) {
    auto* block = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, c.from));
    ASSERT_NE(block, nullptr) << c.why;
    for (SIZE_T i = 0; i < c.from; ++i) block[i] = static_cast<uint8_t>(i * 7);
    auto* resized = static_cast<uint8_t*>(HeapReAlloc(heap.handle, HEAP_ZERO_MEMORY, block, c.to));
    ASSERT_NE(resized, nullptr) << c.why;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(resized) % 8, 0u) << c.why;
    EXPECT_EQ(HeapSize(heap.handle, 0, resized), c.to) << c.why;
    const SIZE_T kept = std::min(c.from, c.to);
    for (SIZE_T i = 0; i < kept; ++i) ASSERT_EQ(resized[i], static_cast<uint8_t>(i * 7)) << c.why << " at " << i;
    // HEAP_ZERO_MEMORY clears what the block gained.
    if (c.to > c.from) {
      EXPECT_TRUE(AllBytes(resized + c.from, c.to - c.from, 0)) << c.why;
    }
    // The old address is no block any more once the block moved.
    if (resized != block) {
      EXPECT_EQ(HeapSize(heap.handle, 0, block), static_cast<SIZE_T>(-1)) << c.why;
    }
    EXPECT_TRUE(HeapFree(heap.handle, 0, resized)) << c.why;
  }
}

TEST(Heaps, ShrinkThenGrowInPlaceClearsTheRegrownBytes) {
  TestHeap heap;
  auto* block = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 60));
  std::memset(block, 0xEE, 60);
  ASSERT_EQ(HeapReAlloc(heap.handle, 0, block, 20), block);
  ASSERT_EQ(HeapReAlloc(heap.handle, HEAP_ZERO_MEMORY, block, 60), block);
  EXPECT_TRUE(AllBytes(block, 20, 0xEE));
  EXPECT_TRUE(AllBytes(block + 20, 40, 0));
}

TEST(Heaps, ReAllocInPlaceOnlyFailsWithoutMoving) {
  TestHeap heap;
  auto* block = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 100));
  std::memset(block, 0x5A, 100);
  SetLastError(0);
  EXPECT_EQ(HeapReAlloc(heap.handle, HEAP_REALLOC_IN_PLACE_ONLY, block, 5000), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(HeapSize(heap.handle, 0, block), 100u);
  EXPECT_TRUE(AllBytes(block, 100, 0x5A));
  // Shrinking always works in place.
  EXPECT_EQ(HeapReAlloc(heap.handle, HEAP_REALLOC_IN_PLACE_ONLY, block, 10), block);
  EXPECT_EQ(HeapSize(heap.handle, 0, block), 10u);
}

TEST(Heaps, AddressesThatAreNoLiveBlockAreRefusedAndChangeNothing) {
  TestHeap heap;
  TestHeap other;
  auto* keep = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 32));
  auto* freed = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 32));
  auto* theirs = static_cast<uint8_t*>(HeapAlloc(other.handle, 0, 32));
  auto* big = static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 100000));
  ASSERT_TRUE(HeapFree(heap.handle, 0, freed));
  int local = 0;
  struct Case {
    void* address;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {freed, "double free"},
      {keep + 8, "inside a small block"},
      {big + 4096, "inside a large block"},
      {theirs, "a block of another heap"},
      {&local, "host stack memory"},
      {reinterpret_cast<void*>(0x10), "a small number"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(HeapFree(heap.handle, 0, c.address)) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
    SetLastError(0);
    EXPECT_EQ(HeapReAlloc(heap.handle, 0, c.address, 64), nullptr) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
    EXPECT_EQ(HeapSize(heap.handle, 0, c.address), static_cast<SIZE_T>(-1)) << c.why;
  }
  // Nothing was freed twice: the next two blocks are distinct, and the
  // blocks that are still live are still live.
  void* a = HeapAlloc(heap.handle, 0, 32);
  void* b = HeapAlloc(heap.handle, 0, 32);
  EXPECT_NE(a, b);
  EXPECT_NE(a, keep);
  EXPECT_NE(b, keep);
  EXPECT_EQ(HeapSize(heap.handle, 0, keep), 32u);
  EXPECT_EQ(HeapSize(other.handle, 0, theirs), 32u);
  EXPECT_TRUE(HeapFree(heap.handle, 0, big));
  EXPECT_TRUE(HeapFree(heap.handle, 0, nullptr));  // as free(NULL)
}

TEST(Heaps, OverrunningABlockLeavesTheHeapIntact) {
  TestHeap heap;
  std::vector<uint8_t*> blocks;
  for (int i = 0; i < 16; ++i) blocks.push_back(static_cast<uint8_t*>(HeapAlloc(heap.handle, 0, 16)));
  // The guest writes far past its first block, over its neighbours.
  std::memset(blocks[0], 0xFF, 16 * 16);
  for (uint8_t* block : blocks) {
    EXPECT_EQ(HeapSize(heap.handle, 0, block), 16u);
    EXPECT_TRUE(HeapFree(heap.handle, 0, block));
  }
  EXPECT_NE(HeapAlloc(heap.handle, 0, 16), nullptr);
}

TEST(Heaps, BadAndDestroyedHandlesAreRefused) {
  const HANDLE destroyed = HeapCreate(0, 0, 0);
  void* block = HeapAlloc(destroyed, 0, 10);
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(HeapDestroy(destroyed));
  const HANDLE fresh = HeapCreate(0, 0, 0);
  EXPECT_NE(fresh, destroyed);  // a handle is never handed out twice
  const HANDLE handles[] = {destroyed, nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234),
                            reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(fresh) + 1)};
  for (HANDLE handle : handles) {
    SetLastError(0);
    EXPECT_EQ(HeapAlloc(handle, 0, 10), nullptr) << handle;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << handle;
    SetLastError(0);
    EXPECT_FALSE(HeapFree(handle, 0, block)) << handle;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << handle;
    SetLastError(0);
    EXPECT_EQ(HeapReAlloc(handle, 0, block, 20), nullptr) << handle;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << handle;
    EXPECT_EQ(HeapSize(handle, 0, block), static_cast<SIZE_T>(-1)) << handle;
    SetLastError(0);
    EXPECT_FALSE(HeapDestroy(handle)) << handle;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << handle;
  }
  EXPECT_TRUE(HeapDestroy(fresh));
}

TEST(Heaps, FixedMaximumIsHonoured) {
  constexpr SIZE_T Maximum = 64 * 1024;
  const HANDLE heap = HeapCreate(0, 4096, Maximum);
  ASSERT_NE(heap, nullptr);
  std::vector<void*> blocks;
  for (;;) {
    void* block = HeapAlloc(heap, 0, 1000);
    if (block == nullptr) break;
    blocks.push_back(block);
    ASSERT_LE(blocks.size(), Maximum / 1000);
  }
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_GE(blocks.size() * 1024, Maximum - 1024);  // the maximum is really usable
  SetLastError(0);
  EXPECT_EQ(HeapReAlloc(heap, 0, blocks[0], 2000), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // Freed space counts again.
  EXPECT_TRUE(HeapFree(heap, 0, blocks.back()));
  EXPECT_NE(HeapAlloc(heap, 0, 1000), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));

  const HANDLE small = HeapCreate(0, 0, Maximum);
  SetLastError(0);
  EXPECT_EQ(HeapAlloc(small, 0, Maximum + 1), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_NE(HeapAlloc(small, 0, Maximum - 4096), nullptr);
  EXPECT_TRUE(HeapDestroy(small));

  SetLastError(0);
  EXPECT_EQ(HeapCreate(0, 2 * Maximum, Maximum), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Heaps, ImpossibleSizesFailCleanly) {
  TestHeap heap;
  for (SIZE_T size : {0xFFFFFFFFu, 0xFFFFF001u, 0xC0000000u}) {
    SetLastError(0);
    EXPECT_EQ(HeapAlloc(heap.handle, 0, size), nullptr) << size;
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY) << size;
  }
  SetLastError(0);
  EXPECT_EQ(HeapCreate(0, 0xFFFFFFFF, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(Heaps, ProcessHeapIsStableAndCannotBeDestroyed) {
  const HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(GetProcessHeap(), heap);
  void* block = HeapAlloc(heap, 0, 10);
  SetLastError(0);
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(HeapSize(heap, 0, block), 10u);
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

TEST(LocalMemory, FixedBlocksOfTheProcessHeap) {
  auto* block = static_cast<uint8_t*>(LocalAlloc(LPTR, 100));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllBytes(block, 100, 0));
  EXPECT_EQ(LocalSize(block), 100u);
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), 100u);  // the same heap
  std::memset(block, 0x33, 100);

  // Without LMEM_MOVEABLE a block grows only in place.
  SetLastError(0);
  EXPECT_EQ(LocalReAlloc(block, 5000, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(LocalReAlloc(block, 110, LMEM_ZEROINIT), block);
  EXPECT_TRUE(AllBytes(block + 100, 10, 0));
  auto* moved = static_cast<uint8_t*>(LocalReAlloc(block, 5000, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(moved, nullptr);
  EXPECT_TRUE(AllBytes(moved, 100, 0x33));
  EXPECT_TRUE(AllBytes(moved + 110, 5000 - 110, 0));
  EXPECT_EQ(LocalReAlloc(moved, 1, LMEM_MODIFY), moved);
  EXPECT_EQ(LocalSize(moved), 5000u);

  EXPECT_EQ(LocalFree(moved), nullptr);
  SetLastError(0);
  EXPECT_EQ(LocalFree(moved), moved);  // freed twice: handed back
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(LocalSize(moved), 0u);
  EXPECT_EQ(LocalReAlloc(moved, 10, LMEM_MOVEABLE), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, MoveableAndUnknownFlagsAreRefused) {
  for (UINT flags : {LMEM_MOVEABLE, LMEM_MOVEABLE | LMEM_ZEROINIT, 0x1000u}) {
    SetLastError(0);
    EXPECT_EQ(LocalAlloc(flags, 10), nullptr) << flags;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << flags;
  }
  void* block = LocalAlloc(LMEM_FIXED, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(LocalSize(block), 0u);
  EXPECT_EQ(LocalFree(block), nullptr);
}

}  // namespace
