// One heap's allocator: blocks carved from VirtualAlloc'd memory, with every
// record about them held in host memory, so a guest that writes past a
// block damages only guest data. Small blocks come from size-class free
// lists over shared segments; large ones get a region of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Blocks up to this size share segments; larger ones get their own pages.
constexpr uint32_t LargestSmallBlock = 16384;
constexpr size_t SizeClassCount = 36;

struct HeapBlock {
  uint32_t size;      // what the caller asked for: HeapSize reports it
  uint32_t capacity;  // bytes the block may grow to in place
  bool large;         // a region of its own, returned to the system when freed
};

struct HeapSegment {
  uintptr_t base;
  uint32_t size;
};

struct GuestHeap {
  uint64_t limit = 0;      // 0: growable; else the most the blocks may take
  uint64_t footprint = 0;  // capacity of the live blocks
  std::vector<HeapSegment> segments;
  uintptr_t unusedStart = 0;  // the part of the newest segment not carved yet
  uintptr_t unusedEnd = 0;
  std::array<std::vector<uintptr_t>, SizeClassCount> freeBlocks;
  std::unordered_map<uintptr_t, HeapBlock> live;
};

// Commits `initial` bytes (at least one segment) up front. False when the
// memory cannot be had.
bool InitHeap(GuestHeap& heap, uint32_t initial, uint32_t maximum);

// Null when the memory or the heap's maximum is exhausted.
void* AllocateBlock(GuestHeap& heap, uint32_t size, bool zero);

// Null unless `address` is the start of a live block.
const HeapBlock* FindBlock(const GuestHeap& heap, const void* address);

// False, changing nothing, unless `address` is the start of a live block.
bool FreeBlock(GuestHeap& heap, void* address);

// `address` must be a live block. The contents up to the smaller size
// survive; with `zero`, bytes beyond the old size read as zero. Null (the
// old block untouched) when no memory is left or the block would have to
// move and `inPlaceOnly` forbids it.
void* ResizeBlock(GuestHeap& heap, void* address, uint32_t size, bool zero, bool inPlaceOnly);

// Gives every segment and large block back to the system.
void ReleaseHeap(GuestHeap& heap);
