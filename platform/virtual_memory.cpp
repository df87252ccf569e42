// VirtualAlloc and VirtualFree over mmap. Guest images, stacks and FS blocks
// live here, so a fixed address is honoured exactly or the call fails.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "platform/winapi.h"

namespace {

// Base address -> size in bytes of every region VirtualAlloc reserved, so
// that MEM_RELEASE can give back a whole region from its base alone.
std::map<uintptr_t, uintptr_t>& Regions() {
  static std::map<uintptr_t, uintptr_t> regions;
  return regions;
}

uintptr_t PageSize() {
  static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// PAGE_* to PROT_*; -1 for a value Windows does not accept. Guest code is
// interpreted, so the execute variants need no execute permission.
int ProtectionFor(DWORD protect) {
  switch (protect) {
    case PAGE_NOACCESS: return PROT_NONE;
    case PAGE_READONLY: return PROT_READ;
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    case PAGE_EXECUTE: return PROT_READ;
    case PAGE_EXECUTE_READ: return PROT_READ;
    case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE;
    default: return -1;
  }
}

// The page-aligned range [first, last) covering [address, address + size),
// or false when it wraps around the address space.
bool PageRange(uintptr_t address, uintptr_t size, uintptr_t& first, uintptr_t& last) {
  const uintptr_t mask = PageSize() - 1;
  if (size > UINTPTR_MAX - address) return false;
  const uintptr_t end = address + size;
  if (end > UINTPTR_MAX - mask) return false;
  first = address & ~mask;
  last = (end + mask) & ~mask;
  return true;
}

// The region holding all of [first, last), or Regions().end().
std::map<uintptr_t, uintptr_t>::iterator RegionHolding(uintptr_t first, uintptr_t last) {
  auto& regions = Regions();
  auto it = regions.upper_bound(first);
  if (it == regions.begin()) return regions.end();
  --it;
  if (last > it->first + it->second) return regions.end();
  return it;
}

// Maps a fresh region, at exactly `address` when `fixed` is set.
LPVOID Reserve(bool fixed, uintptr_t address, uintptr_t size, int prot) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
  if (fixed) flags |= MAP_FIXED_NOREPLACE;
  void* hint = reinterpret_cast<void*>(address);
  void* mapped = mmap(hint, size, prot, flags, -1, 0);
  if (mapped == MAP_FAILED) {
    // EEXIST: the range is taken; EPERM: below the lowest mappable address.
    SetLastError(fixed && errno != ENOMEM ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Kernels older than MAP_FIXED_NOREPLACE take the address only as a hint.
  if (fixed && mapped != hint) {
    munmap(mapped, size);
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  Regions()[reinterpret_cast<uintptr_t>(mapped)] = size;
  return mapped;
}

// Replaces pages with fresh inaccessible ones: their contents are gone, and
// a later commit finds them zero-filled.
bool Decommit(uintptr_t first, uintptr_t last) {
  void* mapped = mmap(reinterpret_cast<void*>(first), last - first, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  return mapped != MAP_FAILED;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  const int prot = ProtectionFor(protect);
  const bool reserve = (allocationType & MEM_RESERVE) != 0;
  const bool commit = (allocationType & MEM_COMMIT) != 0;
  if (size == 0 || prot < 0 || (allocationType & ~(MEM_RESERVE | MEM_COMMIT)) != 0 ||
      (!reserve && !commit)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uintptr_t first = 0;
  uintptr_t last = 0;
  if (!PageRange(reinterpret_cast<uintptr_t>(address), size, first, last)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  // A new region: reserved alone it stays inaccessible until committed.
  if (reserve || address == nullptr) {
    return Reserve(address != nullptr, first, last - first, commit ? prot : PROT_NONE);
  }

  // MEM_COMMIT alone, inside a region reserved earlier. Pages already
  // committed keep their contents; fresh ones are still zero.
  if (RegionHolding(first, last) == Regions().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  if (mprotect(reinterpret_cast<void*>(first), last - first, prot) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<LPVOID>(first);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(address);
  auto& regions = Regions();

  if (freeType == MEM_RELEASE) {
    // Only a whole region, named by its base, with size 0.
    auto it = regions.find(base);
    if (size != 0 || it == regions.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    munmap(address, it->second);
    regions.erase(it);
    return TRUE;
  }

  if (freeType == MEM_DECOMMIT) {
    uintptr_t first = 0;
    uintptr_t last = 0;
    auto it = regions.end();
    if (size == 0) {
      // Size 0 decommits the whole region and needs its base.
      it = regions.find(base);
      if (it != regions.end()) {
        first = it->first;
        last = it->first + it->second;
      }
    } else if (PageRange(base, size, first, last)) {
      it = RegionHolding(first, last);
    }
    if (address == nullptr || it == regions.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (!Decommit(first, last)) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    return TRUE;
  }

  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
