// VirtualQuery and VirtualProtect over the regions VirtualAlloc made: the
// runs of pages a query reports, and protection changes that split them.
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

constexpr uintptr_t Page = 0x1000;

uintptr_t At(LPVOID p, uintptr_t offset = 0) { return reinterpret_cast<uintptr_t>(p) + offset; }

MEMORY_BASIC_INFORMATION Query(uintptr_t address) {
  MEMORY_BASIC_INFORMATION info{};
  EXPECT_EQ(VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info), sizeof info);
  return info;
}

struct PageRun {
  uintptr_t offset;  // queried at, from the region's base
  uintptr_t base;    // the page asked about, from the region's base
  uintptr_t size;
  DWORD state;
  DWORD protect;
};

TEST(VirtualQuery, ReportsTheRunOfPagesThatShareStateAndProtection) {
  LPVOID region = VirtualAlloc(nullptr, 8 * Page, MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(region, nullptr);
  ASSERT_EQ(VirtualAlloc(reinterpret_cast<LPVOID>(At(region, 2 * Page)), 3 * Page, MEM_COMMIT, PAGE_READWRITE),
            reinterpret_cast<LPVOID>(At(region, 2 * Page)));
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(reinterpret_cast<LPVOID>(At(region, 3 * Page)), 1, PAGE_READONLY, &old));
  EXPECT_EQ(old, PAGE_READWRITE);

  // clang-format off
  const PageRun runs[] = {
      {0,            0,        2 * Page, MEM_RESERVE, 0},               // reserved before the committed pages
      {2 * Page + 5, 2 * Page, Page,     MEM_COMMIT,  PAGE_READWRITE},  // inside a page: from its start
      {3 * Page,     3 * Page, Page,     MEM_COMMIT,  PAGE_READONLY},   // the page VirtualProtect changed
      {4 * Page,     4 * Page, Page,     MEM_COMMIT,  PAGE_READWRITE},  // the rest of the commit
      {6 * Page,     6 * Page, 2 * Page, MEM_RESERVE, 0},               // from the page asked about to the end
  };
  // clang-format on
  for (const PageRun& run : runs) {
    SCOPED_TRACE(run.offset);
    const MEMORY_BASIC_INFORMATION info = Query(At(region, run.offset));
    EXPECT_EQ(At(info.BaseAddress), At(region, run.base));
    EXPECT_EQ(info.AllocationBase, region);
    EXPECT_EQ(info.AllocationProtect, PAGE_READWRITE);
    EXPECT_EQ(info.RegionSize, run.size);
    EXPECT_EQ(info.State, run.state);
    EXPECT_EQ(info.Protect, run.protect);
  }
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  EXPECT_EQ(Query(At(region)).State, MEM_FREE) << "a released region is free again";
}

TEST(VirtualProtect, ChangesWhatTheHostEnforcesAndGivesTheOldProtection) {
  auto* bytes =
      static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
  ASSERT_NE(bytes, nullptr);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(bytes, 2 * Page, PAGE_READONLY, &old));
  EXPECT_EQ(old, PAGE_EXECUTE_READWRITE);
  EXPECT_EQ(Query(At(bytes)).RegionSize, 2 * Page) << "the two pages are one run again";
  ASSERT_TRUE(VirtualProtect(bytes, 2 * Page, PAGE_READWRITE, &old));
  EXPECT_EQ(old, PAGE_READONLY);
  bytes[Page] = 7;  // writable again
  EXPECT_EQ(bytes[Page], 7);
  EXPECT_TRUE(VirtualFree(bytes, 0, MEM_RELEASE));
}

struct Refusal {
  const char* why;
  uintptr_t offset;
  SIZE_T size;
  DWORD protect;
  DWORD error;
};

TEST(VirtualProtect, RefusesWhatWindowsRefuses) {
  LPVOID region = VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(region, nullptr);
  ASSERT_NE(VirtualAlloc(region, Page, MEM_COMMIT, PAGE_READWRITE), nullptr);
  // clang-format off
  const Refusal refusals[] = {
      {"a reserved page has no protection",   Page, 1,         PAGE_READONLY, ERROR_INVALID_ADDRESS},
      {"a range past the region",             0,    3 * Page,  PAGE_READONLY, ERROR_INVALID_ADDRESS},
      {"no such protection",                  0,    1,         0x1234,        ERROR_INVALID_PARAMETER},
      {"a size of 0",                         0,    0,         PAGE_READONLY, ERROR_INVALID_PARAMETER},
  };
  // clang-format on
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.why);
    DWORD old = 0;
    SetLastError(0);
    EXPECT_FALSE(
        VirtualProtect(reinterpret_cast<LPVOID>(At(region, refusal.offset)), refusal.size, refusal.protect, &old));
    EXPECT_EQ(GetLastError(), refusal.error);
  }
  EXPECT_EQ(Query(At(region)).Protect, PAGE_READWRITE) << "a refusal changes nothing";
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

}  // namespace
