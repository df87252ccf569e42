// The heap calls and local memory: handles to heaps, argument checks and
// last-error codes around the allocator of heap_allocator.
#include <map>
#include <memory>

#include "platform/kernel/heap_allocator.h"
#include "platform/winapi.h"

namespace {

// Heap handles are serial numbers on a base of their own, never reused, so
// a handle kept after HeapDestroy stays invalid instead of naming a newer
// heap, and no heap handle equals a file handle.
constexpr uintptr_t HeapHandleBase = 0x48000000;
constexpr uintptr_t HeapHandleStep = 4;
constexpr uintptr_t HeapHandleLast = 0x4FFFFFFC;

struct HeapTable {
  std::map<uintptr_t, std::unique_ptr<GuestHeap>> heaps;
  uintptr_t nextHandle = HeapHandleBase + HeapHandleStep;
  HANDLE processHeap = nullptr;
};

HeapTable& Heaps() {
  static HeapTable table;
  return table;
}

GuestHeap* FindHeap(HANDLE handle) {
  auto& heaps = Heaps().heaps;
  const auto it = heaps.find(reinterpret_cast<uintptr_t>(handle));
  return it == heaps.end() ? nullptr : it->second.get();
}

HANDLE NewHeap(uint32_t initial, uint32_t maximum) {
  HeapTable& table = Heaps();
  if (table.nextHandle > HeapHandleLast) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto heap = std::make_unique<GuestHeap>();
  if (!InitHeap(*heap, initial, maximum)) {
    ReleaseHeap(*heap);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const uintptr_t handle = table.nextHandle;
  table.nextHandle += HeapHandleStep;
  table.heaps[handle] = std::move(heap);
  return reinterpret_cast<HANDLE>(handle);
}

GuestHeap* HeapOrFail(HANDLE handle) {
  GuestHeap* heap = FindHeap(handle);
  if (heap == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return heap;
}

LPVOID Allocate(GuestHeap& heap, SIZE_T bytes, bool zero) {
  void* block = AllocateBlock(heap, bytes, zero);
  if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

LPVOID Resize(GuestHeap& heap, LPVOID block, SIZE_T bytes, bool zero, bool inPlaceOnly) {
  void* resized = ResizeBlock(heap, block, bytes, zero, inPlaceOnly);
  if (resized == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return resized;
}

}  // namespace

HANDLE HeapCreate(DWORD /*options*/, SIZE_T initialSize, SIZE_T maximumSize) {
  if (maximumSize != 0 && initialSize > maximumSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewHeap(initialSize, maximumSize);
}

BOOL HeapDestroy(HANDLE heap) {
  HeapTable& table = Heaps();
  const auto it = table.heaps.find(reinterpret_cast<uintptr_t>(heap));
  // Local memory and the guest's runtime live on the process heap until the
  // process ends, so it is refused like a handle that names no heap.
  if (it == table.heaps.end() || heap == table.processHeap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleaseHeap(*it->second);
  table.heaps.erase(it);
  return TRUE;
}

HANDLE GetProcessHeap() {
  HeapTable& table = Heaps();
  if (table.processHeap == nullptr) table.processHeap = NewHeap(0, 0);
  return table.processHeap;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  GuestHeap* h = HeapOrFail(heap);
  return h == nullptr ? nullptr : Allocate(*h, bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  GuestHeap* h = HeapOrFail(heap);
  if (h == nullptr) return nullptr;
  if (FindBlock(*h, block) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Resize(*h, block, bytes, (flags & HEAP_ZERO_MEMORY) != 0, (flags & HEAP_REALLOC_IN_PLACE_ONLY) != 0);
}

SIZE_T HeapSize(HANDLE heap, DWORD /*flags*/, LPCVOID block) {
  GuestHeap* h = HeapOrFail(heap);
  if (h == nullptr) return static_cast<SIZE_T>(-1);
  const HeapBlock* found = FindBlock(*h, block);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<SIZE_T>(-1);
  }
  return found->size;
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID block) {
  GuestHeap* h = HeapOrFail(heap);
  if (h == nullptr) return FALSE;
  if (block == nullptr) return TRUE;
  if (!FreeBlock(*h, block)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// ---- Local memory -----------------------------------------------------------

namespace {

constexpr UINT LocalAllocFlags = LMEM_FIXED | LMEM_NOCOMPACT | LMEM_NODISCARD | LMEM_ZEROINIT;
constexpr UINT LocalReAllocFlags = LocalAllocFlags | LMEM_MOVEABLE | LMEM_MODIFY;

// The process heap, with the live block `memory` in it; null (last error
// ERROR_INVALID_HANDLE) when `memory` is not one.
GuestHeap* LocalHeapOf(HLOCAL memory) {
  GuestHeap* heap = FindHeap(GetProcessHeap());
  if (heap == nullptr || memory == nullptr || FindBlock(*heap, memory) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return heap;
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  // CE has no moveable memory: a guest that wants a handle to lock gets none.
  if ((flags & ~LocalAllocFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GuestHeap* heap = FindHeap(GetProcessHeap());
  if (heap == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return Allocate(*heap, bytes, (flags & LMEM_ZEROINIT) != 0);
}

HLOCAL LocalReAlloc(HLOCAL memory, UINT bytes, UINT flags) {
  if ((flags & ~LocalReAllocFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GuestHeap* heap = LocalHeapOf(memory);
  if (heap == nullptr) return nullptr;
  // Fixed memory has no attributes to modify.
  if ((flags & LMEM_MODIFY) != 0) return memory;
  return Resize(*heap, memory, bytes, (flags & LMEM_ZEROINIT) != 0, (flags & LMEM_MOVEABLE) == 0);
}

HLOCAL LocalFree(HLOCAL memory) {
  if (memory == nullptr) return nullptr;
  GuestHeap* heap = LocalHeapOf(memory);
  if (heap == nullptr) return memory;
  FreeBlock(*heap, memory);
  return nullptr;
}

UINT LocalSize(HLOCAL memory) {
  GuestHeap* heap = LocalHeapOf(memory);
  return heap == nullptr ? 0 : FindBlock(*heap, memory)->size;
}
