// Size classes, segments and large regions of one guest heap.
#include "platform/kernel/heap_allocator.h"

#include <algorithm>
#include <cstring>

#include "platform/winapi.h"

namespace {

// Block capacities, in steps of a quarter of the next power of two, so a
// block wastes at most a fifth of itself. All are multiples of 16, and
// segments are page-aligned, so every small block is 16-byte aligned.
// clang-format off
constexpr uint32_t SizeClasses[SizeClassCount] = {
    /*  0 */ 16,    /*  1 */ 32,    /*  2 */ 48,    /*  3 */ 64,
    /*  4 */ 80,    /*  5 */ 96,    /*  6 */ 112,   /*  7 */ 128,
    /*  8 */ 160,   /*  9 */ 192,   /* 10 */ 224,   /* 11 */ 256,
    /* 12 */ 320,   /* 13 */ 384,   /* 14 */ 448,   /* 15 */ 512,
    /* 16 */ 640,   /* 17 */ 768,   /* 18 */ 896,   /* 19 */ 1024,
    /* 20 */ 1280,  /* 21 */ 1536,  /* 22 */ 1792,  /* 23 */ 2048,
    /* 24 */ 2560,  /* 25 */ 3072,  /* 26 */ 3584,  /* 27 */ 4096,
    /* 28 */ 5120,  /* 29 */ 6144,  /* 30 */ 7168,  /* 31 */ 8192,
    /* 32 */ 10240, /* 33 */ 12288, /* 34 */ 14336, /* 35 */ 16384,
};
// clang-format on
static_assert(SizeClasses[SizeClassCount - 1] == LargestSmallBlock);

// Small blocks are carved from segments of this size (or of the heap's
// initial size when that is larger).
constexpr uint32_t SegmentSize = 256 * 1024;
constexpr uint32_t PageSize = 4096;

// The smallest class that holds `size`; only for sizes up to the largest.
size_t SizeClassFor(uint32_t size) {
  return static_cast<size_t>(std::lower_bound(std::begin(SizeClasses), std::end(SizeClasses), size) -
                             std::begin(SizeClasses));
}

// `size` rounded up to whole pages; 0 when that does not fit 32 bits.
uint32_t RoundToPages(uint64_t size) {
  const uint64_t rounded = (size + PageSize - 1) / PageSize * PageSize;
  return rounded > UINT32_MAX ? 0 : static_cast<uint32_t>(rounded);
}

uintptr_t CommitPages(uint32_t size) {
  return reinterpret_cast<uintptr_t>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void ReleasePages(uintptr_t base) { VirtualFree(reinterpret_cast<void*>(base), 0, MEM_RELEASE); }

bool AddSegment(GuestHeap& heap, uint32_t size) {
  const uintptr_t base = CommitPages(size);
  if (base == 0) return false;
  // The tail of the previous segment is cut into free blocks, largest first.
  for (size_t c = SizeClassCount; c-- > 0;) {
    while (heap.unusedEnd - heap.unusedStart >= SizeClasses[c]) {
      heap.freeBlocks[c].push_back(heap.unusedStart);
      heap.unusedStart += SizeClasses[c];
    }
  }
  heap.segments.push_back({base, size});
  heap.unusedStart = base;
  heap.unusedEnd = base + size;
  return true;
}

uintptr_t TakeSmallBlock(GuestHeap& heap, size_t sizeClass) {
  std::vector<uintptr_t>& free = heap.freeBlocks[sizeClass];
  if (!free.empty()) {
    const uintptr_t address = free.back();
    free.pop_back();
    return address;
  }
  const uint32_t capacity = SizeClasses[sizeClass];
  if (heap.unusedEnd - heap.unusedStart < capacity && !AddSegment(heap, SegmentSize)) return 0;
  const uintptr_t address = heap.unusedStart;
  heap.unusedStart += capacity;
  return address;
}

}  // namespace

bool InitHeap(GuestHeap& heap, uint32_t initial, uint32_t maximum) {
  heap = GuestHeap{};
  heap.limit = maximum == 0 ? 0 : (static_cast<uint64_t>(maximum) + PageSize - 1) / PageSize * PageSize;
  const uint32_t first = RoundToPages(initial);
  if (initial != 0 && first == 0) return false;
  return AddSegment(heap, std::max(first, SegmentSize));
}

void* AllocateBlock(GuestHeap& heap, uint32_t size, bool zero) {
  const bool large = size > LargestSmallBlock;
  const size_t sizeClass = large ? 0 : SizeClassFor(size);
  const uint32_t capacity = large ? RoundToPages(size) : SizeClasses[sizeClass];
  if (capacity == 0) return nullptr;
  if (heap.limit != 0 && heap.footprint + capacity > heap.limit) return nullptr;

  const uintptr_t address = large ? CommitPages(capacity) : TakeSmallBlock(heap, sizeClass);
  if (address == 0) return nullptr;
  // Fresh pages are zero already; a reused small block is not.
  if (zero && !large) std::memset(reinterpret_cast<void*>(address), 0, size);
  heap.live[address] = HeapBlock{size, capacity, large};
  heap.footprint += capacity;
  return reinterpret_cast<void*>(address);
}

const HeapBlock* FindBlock(const GuestHeap& heap, const void* address) {
  const auto it = heap.live.find(reinterpret_cast<uintptr_t>(address));
  return it == heap.live.end() ? nullptr : &it->second;
}

bool FreeBlock(GuestHeap& heap, void* address) {
  const auto it = heap.live.find(reinterpret_cast<uintptr_t>(address));
  if (it == heap.live.end()) return false;
  const HeapBlock block = it->second;
  heap.live.erase(it);
  heap.footprint -= block.capacity;
  if (block.large) {
    ReleasePages(reinterpret_cast<uintptr_t>(address));
  } else {
    heap.freeBlocks[SizeClassFor(block.capacity)].push_back(reinterpret_cast<uintptr_t>(address));
  }
  return true;
}

void* ResizeBlock(GuestHeap& heap, void* address, uint32_t size, bool zero, bool inPlaceOnly) {
  HeapBlock& block = heap.live.at(reinterpret_cast<uintptr_t>(address));
  // A large block that shrinks to a small size moves, giving its pages back.
  const bool stays = size <= block.capacity && (!block.large || size > LargestSmallBlock || inPlaceOnly);
  if (stays) {
    if (zero && size > block.size) std::memset(static_cast<uint8_t*>(address) + block.size, 0, size - block.size);
    block.size = size;
    return address;
  }
  if (inPlaceOnly) return nullptr;

  const uint32_t oldSize = block.size;  // `block` dies when the map grows
  void* moved = AllocateBlock(heap, size, false);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, address, std::min(oldSize, size));
  if (zero && size > oldSize) std::memset(static_cast<uint8_t*>(moved) + oldSize, 0, size - oldSize);
  FreeBlock(heap, address);
  return moved;
}

void ReleaseHeap(GuestHeap& heap) {
  for (const auto& [address, block] : heap.live) {
    if (block.large) ReleasePages(address);
  }
  for (const HeapSegment& segment : heap.segments) ReleasePages(segment.base);
  heap = GuestHeap{};
}
