// VirtualAlloc and VirtualFree over mmap. Guest images, stacks and the thread
// block live here, so a fixed address is honoured exactly or the call fails.
//
// Regions of one or two pages that are released are kept, zero-filled, and
// handed out again by the next allocation of that many pages: mapping, first
// touching and unmapping a small region costs far more than the work a
// caller that allocates one per task does with it. A kept region is not a region any more: freeing
// or committing into it fails as for any free range, and a fixed-address
// allocation over it takes it back from the cache.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/winapi.h"

namespace {

// The largest region, in pages, that a release keeps for reuse.
constexpr uintptr_t MaxKeptPages = 2;
// Kept regions per page count: enough for the nesting depth of ordinary
// message handling; what a deeper burst releases beyond it is unmapped.
constexpr size_t MaxKeptRegions = 32;

struct Region {
  uintptr_t size;
  // Per page, for regions of at most MaxKeptPages: its PROT_* value, and
  // whether it has been writable since it was last known to be zero.
  int prot[MaxKeptPages];
  bool written[MaxKeptPages];
  DWORD allocationProtect;  // the PAGE_* value VirtualAlloc was given
  // What VirtualQuery reports: from each offset on, the PAGE_* value of the
  // pages up to the next offset; 0 for pages reserved but not committed.
  std::map<uintptr_t, DWORD> runs;
};

// A released region waiting for reuse: every page zero, with `prot`.
struct KeptRegion {
  uintptr_t base;
  int prot[MaxKeptPages];
};

// Base address -> every region VirtualAlloc reserved, so that MEM_RELEASE
// can give back a whole region from its base alone.
std::map<uintptr_t, Region>& Regions() {
  static std::map<uintptr_t, Region> regions;
  return regions;
}

// Indexed by page count; entry 0 is unused.
std::vector<KeptRegion>& Kept(uintptr_t pages) {
  static std::vector<KeptRegion> kept[MaxKeptPages + 1];
  return kept[pages];
}

uintptr_t PageSize() {
  static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

uintptr_t PagesOf(uintptr_t size) { return size / PageSize(); }

bool Writable(int prot) { return (prot & PROT_WRITE) != 0; }

// Records that [first, last) of the region at `it` now has `prot`; `fresh`
// when the pages were replaced by zero-filled ones.
void SetPageState(std::map<uintptr_t, Region>::iterator it, uintptr_t first, uintptr_t last, int prot, bool fresh) {
  Region& region = it->second;
  if (PagesOf(region.size) > MaxKeptPages) return;
  for (uintptr_t page = (first - it->first) / PageSize(); page < (last - it->first) / PageSize(); ++page) {
    region.prot[page] = prot;
    region.written[page] = fresh ? Writable(prot) : (region.written[page] || Writable(prot));
  }
}

// Unmaps the kept regions that overlap [first, last), so that a fixed
// allocation can have the range.
void EvictKept(uintptr_t first, uintptr_t last) {
  for (uintptr_t pages = 1; pages <= MaxKeptPages; ++pages) {
    auto& kept = Kept(pages);
    std::erase_if(kept, [&](const KeptRegion& region) {
      const uintptr_t end = region.base + pages * PageSize();
      if (region.base >= last || end <= first) return false;
      munmap(reinterpret_cast<void*>(region.base), end - region.base);
      return true;
    });
  }
}

// Keeps a released region for reuse when it is small and can be made all
// zero without a system call: its writable pages are cleared here, and
// every other page must not have been written. False: unmap it.
bool KeepForReuse(uintptr_t base, const Region& region) {
  const uintptr_t pages = PagesOf(region.size);
  if (pages == 0 || pages > MaxKeptPages || Kept(pages).size() >= MaxKeptRegions) return false;
  for (uintptr_t page = 0; page < pages; ++page)
    if (!Writable(region.prot[page]) && region.written[page]) return false;
  KeptRegion kept{base, {}};
  for (uintptr_t page = 0; page < pages; ++page) {
    // One page is cleared far faster than madvise and the page fault that
    // would follow it.
    if (Writable(region.prot[page])) std::memset(reinterpret_cast<void*>(base + page * PageSize()), 0, PageSize());
    kept.prot[page] = region.prot[page];
  }
  Kept(pages).push_back(kept);
  return true;
}

// A kept region of `size` bytes with every page at `prot`, or 0. The one
// that needs the fewest protection changes is taken; it may need none.
uintptr_t Reuse(uintptr_t size, int prot) {
  const uintptr_t pages = PagesOf(size);
  if (pages == 0 || pages > MaxKeptPages) return 0;
  auto& kept = Kept(pages);
  auto best = kept.end();
  uintptr_t bestChanges = pages + 1;
  // From the most recently kept, whose pages are the likeliest in cache.
  for (auto it = kept.end(); it != kept.begin();) {
    --it;
    uintptr_t changes = 0;
    for (uintptr_t page = 0; page < pages; ++page) changes += it->prot[page] != prot;
    if (changes < bestChanges) {
      best = it;
      bestChanges = changes;
      if (changes == 0) break;
    }
  }
  if (best == kept.end()) return 0;
  const KeptRegion region = *best;
  kept.erase(best);
  for (uintptr_t page = 0; page < pages; ++page) {
    if (region.prot[page] == prot) continue;
    void* at = reinterpret_cast<void*>(region.base + page * PageSize());
    if (mprotect(at, PageSize(), prot) != 0) {
      munmap(reinterpret_cast<void*>(region.base), size);
      return 0;
    }
  }
  return region.base;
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
std::map<uintptr_t, Region>::iterator RegionHolding(uintptr_t first, uintptr_t last) {
  auto& regions = Regions();
  auto it = regions.upper_bound(first);
  if (it == regions.begin()) return regions.end();
  --it;
  if (last > it->first + it->second.size) return regions.end();
  return it;
}

// Records a new region whose pages all have `prot` (`protect` as Windows
// names it, 0 for reserved only) and are zero.
LPVOID AddRegion(uintptr_t base, uintptr_t size, int prot, DWORD allocationProtect, DWORD protect) {
  Region region{size, {}, {}, allocationProtect, {{0, protect}}};
  for (uintptr_t page = 0; page < MaxKeptPages; ++page) {
    region.prot[page] = prot;
    region.written[page] = Writable(prot);
  }
  Regions()[base] = region;
  return reinterpret_cast<LPVOID>(base);
}

// A region, at exactly `address` when `fixed` is set: a kept one when one
// fits, else freshly mapped.
LPVOID Reserve(bool fixed, uintptr_t address, uintptr_t size, int prot, DWORD allocationProtect, DWORD protect) {
  if (!fixed) {
    if (const uintptr_t base = Reuse(size, prot)) return AddRegion(base, size, prot, allocationProtect, protect);
  } else {
    EvictKept(address, address + size);
  }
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
  return AddRegion(reinterpret_cast<uintptr_t>(mapped), size, prot, allocationProtect, protect);
}

// Gives [first, last) of the region at `it` the PAGE_* value `protect`.
void SetRun(std::map<uintptr_t, Region>::iterator it, uintptr_t first, uintptr_t last, DWORD protect) {
  auto& runs = it->second.runs;
  const uintptr_t from = first - it->first;
  const uintptr_t to = last - it->first;
  // The value that goes on after the range.
  auto after = runs.upper_bound(to);
  const DWORD resumed = std::prev(after)->second;
  runs.erase(runs.lower_bound(from), after);
  runs[from] = protect;
  if (to < it->second.size && runs.find(to) == runs.end()) runs[to] = resumed;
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
  if (size == 0 || prot < 0 || (allocationType & ~(MEM_RESERVE | MEM_COMMIT)) != 0 || (!reserve && !commit)) {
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
    return Reserve(address != nullptr, first, last - first, commit ? prot : PROT_NONE, protect, commit ? protect : 0);
  }

  // MEM_COMMIT alone, inside a region reserved earlier. Pages already
  // committed keep their contents; fresh ones are still zero.
  const auto region = RegionHolding(first, last);
  if (region == Regions().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  if (mprotect(reinterpret_cast<void*>(first), last - first, prot) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SetPageState(region, first, last, prot, false);
  SetRun(region, first, last, protect);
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
    if (!KeepForReuse(base, it->second)) munmap(address, it->second.size);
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
        last = it->first + it->second.size;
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
    SetPageState(it, first, last, PROT_NONE, true);
    SetRun(it, first, last, 0);
    return TRUE;
  }

  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length) {
  if (info == nullptr || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  const uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~(PageSize() - 1);
  auto& regions = Regions();
  auto next = regions.upper_bound(page);
  auto it = next == regions.begin() ? regions.end() : std::prev(next);
  *info = MEMORY_BASIC_INFORMATION{};
  info->BaseAddress = reinterpret_cast<LPVOID>(page);
  if (it == regions.end() || page >= it->first + it->second.size) {
    // Free up to the next region, or to the top of the address space.
    const uintptr_t end = next == regions.end() ? 0 - PageSize() : next->first;
    info->RegionSize = end - page;
    info->State = MEM_FREE;
    info->Protect = PAGE_NOACCESS;
    return sizeof *info;
  }
  const Region& region = it->second;
  const uintptr_t offset = page - it->first;
  auto run = std::prev(region.runs.upper_bound(offset));
  const DWORD protect = run->second;
  // The pages from here on that share the state and the protection.
  auto end = std::next(run);
  while (end != region.runs.end() && end->second == protect) ++end;
  const uintptr_t last = end == region.runs.end() ? region.size : end->first;
  info->AllocationBase = reinterpret_cast<LPVOID>(it->first);
  info->AllocationProtect = region.allocationProtect;
  info->RegionSize = last - offset;
  info->State = protect == 0 ? MEM_RESERVE : MEM_COMMIT;
  info->Protect = protect;
  info->Type = MEM_PRIVATE;
  return sizeof *info;
}

BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, LPDWORD oldProtect) {
  const int prot = ProtectionFor(newProtect);
  uintptr_t first = 0;
  uintptr_t last = 0;
  if (prot < 0 || oldProtect == nullptr || size == 0 ||
      !PageRange(reinterpret_cast<uintptr_t>(address), size, first, last)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto region = RegionHolding(first, last);
  if (region == Regions().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Every page must be committed: reserved ones have no protection to change.
  const auto& runs = region->second.runs;
  const uintptr_t from = first - region->first;
  const uintptr_t to = last - region->first;
  for (auto run = std::prev(runs.upper_bound(from)); run != runs.end() && run->first < to; ++run) {
    if (run->second == 0) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
  }
  if (mprotect(reinterpret_cast<void*>(first), last - first, prot) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  *oldProtect = std::prev(runs.upper_bound(from))->second;
  SetPageState(region, first, last, prot, false);
  SetRun(region, first, last, newProtect);
  return TRUE;
}

LPVOID GuestVirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  // Windows accepts MEM_TOP_DOWN as a hint; where the host puts a region is its own choice.
  constexpr DWORD MEM_TOP_DOWN = 0x00100000;
  allocationType &= ~MEM_TOP_DOWN;
  const bool reserve = (allocationType & MEM_RESERVE) != 0;
  const bool commit = (allocationType & MEM_COMMIT) != 0;
  // A commit inside a reservation, and every refusal, are the platform's.
  const int prot = ProtectionFor(protect);
  if ((!reserve && address != nullptr) || size == 0 || prot < 0 ||
      (allocationType & ~(MEM_RESERVE | MEM_COMMIT)) != 0 || (!reserve && !commit)) {
    return VirtualAlloc(address, size, allocationType, protect);
  }
  const uintptr_t requested = reinterpret_cast<uintptr_t>(address);
  const uintptr_t base = requested & ~(AllocationGranularity - 1);
  uintptr_t first = 0;
  uintptr_t last = 0;
  if (!PageRange(requested, size, first, last)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int initial = commit ? prot : PROT_NONE;
  const DWORD runProtect = commit ? protect : 0;
  if (address != nullptr) return Reserve(true, base, last - base, initial, protect, runProtect);

  // Anywhere: map a granule more than needed and keep the aligned part.
  const uintptr_t length = last - first;
  if (length > UINTPTR_MAX - AllocationGranularity) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const uintptr_t span = length + AllocationGranularity - PageSize();
  void* mapped = mmap(nullptr, span, initial, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + AllocationGranularity - 1) & ~(AllocationGranularity - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (start + span > aligned + length) munmap(reinterpret_cast<void*>(aligned + length), start + span - aligned - length);
  return AddRegion(aligned, length, initial, protect, runProtect);
}
