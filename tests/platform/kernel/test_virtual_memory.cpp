#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

constexpr DWORD ReserveCommit = MEM_RESERVE | MEM_COMMIT;

// An address range that is free right now: taken anywhere and given back.
uintptr_t FreeRange(SIZE_T size) {
  LPVOID probe = VirtualAlloc(nullptr, size, ReserveCommit, PAGE_READWRITE);
  EXPECT_NE(probe, nullptr);
  EXPECT_TRUE(VirtualFree(probe, 0, MEM_RELEASE));
  return reinterpret_cast<uintptr_t>(probe);
}

bool AllZero(const void* p, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(VirtualMemory, FixedAddressIsHonouredOnceThenTaken) {
  const uintptr_t base = FreeRange(0x20000);
  LPVOID want = reinterpret_cast<LPVOID>(base);

  LPVOID first = VirtualAlloc(want, 0x20000, ReserveCommit, PAGE_EXECUTE_READWRITE);
  ASSERT_EQ(first, want);

  // Overlapping the region, at its base or inside it, must not move elsewhere.
  SetLastError(0);
  EXPECT_EQ(VirtualAlloc(want, 0x1000, ReserveCommit, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  SetLastError(0);
  EXPECT_EQ(VirtualAlloc(reinterpret_cast<LPVOID>(base + 0x10000), 0x1000, ReserveCommit, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  // A range the region does not own (host memory) is refused too.
  static int hostVariable;
  uintptr_t host = reinterpret_cast<uintptr_t>(&hostVariable);
  EXPECT_EQ(VirtualAlloc(reinterpret_cast<LPVOID>(host & ~uintptr_t{0xFFF}), 0x1000, ReserveCommit, PAGE_READWRITE),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  ASSERT_TRUE(VirtualFree(first, 0, MEM_RELEASE));
  // Released, the range can be had again.
  LPVOID again = VirtualAlloc(want, 0x20000, ReserveCommit, PAGE_READWRITE);
  EXPECT_EQ(again, want);
  EXPECT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
}

TEST(VirtualMemory, CommittedMemoryIsZeroFilledAndWritable) {
  // An odd size is rounded up to whole pages, all of them usable.
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 5000, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
  EXPECT_TRUE(AllZero(p, 8192));
  std::memset(p, 0xAB, 8192);
  EXPECT_EQ(p[8191], 0xAB);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(VirtualMemory, ReleasedRegionIsUnmapped) {
  void* p = VirtualAlloc(nullptr, 0x3000, ReserveCommit, PAGE_READWRITE);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  // mincore fails with ENOMEM for pages that are not mapped.
  unsigned char vec[3];
  EXPECT_NE(mincore(p, 0x3000, vec), 0);
  // Releasing twice is a bad address.
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(VirtualMemory, ReserveThenCommitMakesPagesAccessible) {
  auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x4000, MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(base, nullptr);
  EXPECT_DEATH(base[0x1000] = 1, "");

  // Commit the second page only, at an address inside it.
  LPVOID page = VirtualAlloc(base + 0x1010, 16, MEM_COMMIT, PAGE_READWRITE);
  ASSERT_EQ(page, base + 0x1000);
  EXPECT_TRUE(AllZero(base + 0x1000, 0x1000));
  base[0x1000] = 7;
  // Committing again keeps the contents.
  ASSERT_EQ(VirtualAlloc(base + 0x1000, 0x1000, MEM_COMMIT, PAGE_READWRITE), base + 0x1000);
  EXPECT_EQ(base[0x1000], 7);
  EXPECT_DEATH(base[0] = 1, "");

  // Decommitted pages come back zero.
  ASSERT_TRUE(VirtualFree(base + 0x1000, 0x1000, MEM_DECOMMIT));
  ASSERT_EQ(VirtualAlloc(base + 0x1000, 0x1000, MEM_COMMIT, PAGE_READWRITE), base + 0x1000);
  EXPECT_EQ(base[0x1000], 0);

  EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, CommitOutsideAnyRegionFails) {
  const uintptr_t free = FreeRange(0x2000);
  SetLastError(0);
  EXPECT_EQ(VirtualAlloc(reinterpret_cast<LPVOID>(free), 0x1000, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  // Nor may a commit run past the end of its region.
  LPVOID p = VirtualAlloc(nullptr, 0x2000, MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(VirtualAlloc(p, 0x3000, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(VirtualMemory, ReadOnlyProtectionIsApplied) {
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x1000, ReserveCommit, PAGE_READONLY));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_DEATH(p[0] = 1, "");
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(VirtualMemory, BadArgumentsFailAndTouchNothing) {
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x2000, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  p[0] = 0x5A;

  struct FreeCase {
    LPVOID address;
    SIZE_T size;
    DWORD type;
    const char* why;
  };
  // clang-format off
  const FreeCase cases[] = {
      {p, 0x2000, MEM_RELEASE, "release needs size 0"},
      {p + 0x1000, 0, MEM_RELEASE, "release needs the region's base"},
      {nullptr, 0, MEM_RELEASE, "null address"},
      {p, 0, MEM_RELEASE | MEM_DECOMMIT, "two free types at once"},
      {p, 0, 0, "no free type"},
      {p + 0x1000, 0x2000, MEM_DECOMMIT, "decommit beyond the region"},
      {p + 0x1000, 0, MEM_DECOMMIT, "decommit size 0 needs the base"},
  };
  // clang-format on
  for (const FreeCase& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(VirtualFree(c.address, c.size, c.type)) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
    EXPECT_EQ(p[0], 0x5A) << c.why;
  }

  struct AllocCase {
    SIZE_T size;
    DWORD type;
    DWORD protect;
    const char* why;
  };
  // clang-format off
  const AllocCase allocs[] = {
      {0, ReserveCommit, PAGE_READWRITE, "size 0"},
      {0x1000, 0, PAGE_READWRITE, "neither reserve nor commit"},
      {0x1000, MEM_RELEASE, PAGE_READWRITE, "a free type"},
      {0x1000, ReserveCommit, 0, "no protection"},
      {0x1000, ReserveCommit, PAGE_READWRITE | PAGE_READONLY, "two protections"},
  };
  // clang-format on
  for (const AllocCase& c : allocs) {
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(nullptr, c.size, c.type, c.protect), nullptr) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
  }
  // A range that wraps around the address space.
  EXPECT_EQ(VirtualAlloc(reinterpret_cast<LPVOID>(0xFFFFF000u), 0x2000, ReserveCommit, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(VirtualMemory, DecommitWholeRegionKeepsItReserved) {
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x2000, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  p[0x1FFF] = 9;
  ASSERT_TRUE(VirtualFree(p, 0, MEM_DECOMMIT));
  EXPECT_DEATH(p[0] = 1, "");
  ASSERT_EQ(VirtualAlloc(p, 0x2000, MEM_COMMIT, PAGE_READWRITE), p);
  EXPECT_EQ(p[0x1FFF], 0);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

}  // namespace

namespace {

constexpr SIZE_T Page = 0x1000;

TEST(VirtualMemoryReuse, AReleasedPageComesBackZeroFilled) {
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, 256, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xAB, Page);
  ASSERT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  auto* again = static_cast<uint8_t*>(VirtualAlloc(nullptr, 256, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, p) << "the kept page is handed out again, without a new mapping";
  EXPECT_TRUE(AllZero(again, Page));
  again[Page - 1] = 1;  // and writable to its last byte
  EXPECT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
}

// A stack block with its guard page: two pages reserved, the upper committed.
uint8_t* GuardedStack() {
  auto* region = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE, PAGE_NOACCESS));
  EXPECT_NE(region, nullptr);
  EXPECT_EQ(VirtualAlloc(region + Page, Page, MEM_COMMIT, PAGE_READWRITE), region + Page);
  return region;
}

TEST(VirtualMemoryReuse, AReusedGuardedStackKeepsItsGuardAndComesBackZero) {
  uint8_t* first = GuardedStack();
  std::memset(first + Page, 0xCD, Page);
  ASSERT_TRUE(VirtualFree(first, 0, MEM_RELEASE));

  auto* region = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_EQ(region, first) << "the kept region is handed out again";
  // Reserved is reserved, kept or not: neither page can be touched yet.
  EXPECT_DEATH(region[Page] = 1, "");
  EXPECT_DEATH(region[0] = 1, "");
  ASSERT_EQ(VirtualAlloc(region + Page, Page, MEM_COMMIT, PAGE_READWRITE), region + Page);
  EXPECT_TRUE(AllZero(region + Page, Page));
  region[Page] = 1;
  EXPECT_DEATH(region[Page - 1] = 1, "") << "the guard page below the stack";
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(VirtualMemoryReuse, APageWrittenThenMadeUnwritableNeverComesBackWithItsData) {
  struct Row {
    DWORD after;  // the protection committed over the written page
    const char* why;
  };
  // clang-format off
  const Row rows[] = {
      {PAGE_NOACCESS, "an inaccessible page cannot be cleared on release"},
      {PAGE_READONLY, "nor can a read-only one"},
  };
  // clang-format on
  for (const Row& row : rows) {
    auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, Page);
    ASSERT_EQ(VirtualAlloc(p, Page, MEM_COMMIT, row.after), p) << row.why;
    ASSERT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
    auto* again = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READWRITE));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(AllZero(again, Page)) << row.why;
    EXPECT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
  }
}

TEST(VirtualMemoryReuse, AKeptPageTakesTheProtectionAskedFor) {
  // Kept read-only (never written, so zero), then asked for read-write.
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READONLY));
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  auto* writable = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(writable, nullptr);
  writable[0] = 3;
  EXPECT_EQ(writable[0], 3);
  ASSERT_TRUE(VirtualFree(writable, 0, MEM_RELEASE));
  // And the other way: a kept read-write page asked for read-only.
  auto* readOnly = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READONLY));
  ASSERT_NE(readOnly, nullptr);
  EXPECT_TRUE(AllZero(readOnly, Page));
  EXPECT_DEATH(readOnly[0] = 1, "");
  EXPECT_TRUE(VirtualFree(readOnly, 0, MEM_RELEASE));
}

TEST(VirtualMemoryReuse, AKeptRegionIsFreeForEveryCall) {
  auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  p[0] = 9;
  ASSERT_TRUE(VirtualFree(p, 0, MEM_RELEASE));

  // Released is released, whether the pages are still mapped or not.
  SetLastError(0);
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(VirtualFree(p, Page, MEM_DECOMMIT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_EQ(VirtualAlloc(p, Page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);

  // A fixed allocation gets the range, zero-filled, and the kept region is
  // not handed out a second time behind its back.
  auto* fixed = static_cast<uint8_t*>(VirtualAlloc(p, Page, ReserveCommit, PAGE_READWRITE));
  ASSERT_EQ(fixed, p);
  EXPECT_TRUE(AllZero(fixed, Page));
  fixed[0] = 4;
  auto* other = static_cast<uint8_t*>(VirtualAlloc(nullptr, Page, ReserveCommit, PAGE_READWRITE));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, fixed);
  EXPECT_EQ(fixed[0], 4);
  EXPECT_TRUE(VirtualFree(other, 0, MEM_RELEASE));
  EXPECT_TRUE(VirtualFree(fixed, 0, MEM_RELEASE));
}
}  // namespace
