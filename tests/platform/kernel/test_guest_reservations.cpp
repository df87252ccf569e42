#include <cstdint>

#include <gtest/gtest.h>

#include "platform/winapi.h"

namespace {

uintptr_t At(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

TEST(GuestReservations, ReservationsStartOnAllocationBoundaries) {
  // Sizes that are no multiple of the granularity must not shift the next base.
  for (SIZE_T size : {SIZE_T{1}, SIZE_T{4096}, SIZE_T{0x10001}, SIZE_T{0x30000}}) {
    void* region = GuestVirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(region, nullptr) << size;
    EXPECT_EQ(At(region) % AllocationGranularity, 0u) << size;
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(VirtualQuery(region, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.State, MEM_RESERVE);
    EXPECT_EQ(info.RegionSize, (size + 4095) & ~SIZE_T{4095}) << "the reservation is whole pages";
    EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  }
}

TEST(GuestReservations, CommitWithoutAnAddressReservesAndCommitsAtOnce) {
  auto* block = static_cast<uint8_t*>(GuestVirtualAlloc(nullptr, 5000, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(At(block) % AllocationGranularity, 0u);
  EXPECT_EQ(block[4999], 0);
  block[4999] = 7;
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(block + 4096, &info, sizeof info);
  EXPECT_EQ(info.State, MEM_COMMIT);
  EXPECT_EQ(info.AllocationBase, block);
  EXPECT_EQ(info.AllocationProtect, PAGE_READWRITE);
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
}

TEST(GuestReservations, AGivenAddressIsRoundedDownToItsBoundary) {
  void* probe = GuestVirtualAlloc(nullptr, 0x40000, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(VirtualFree(probe, 0, MEM_RELEASE));
  // The range was free a moment ago: ask for it at an odd address inside.
  auto* asked = static_cast<uint8_t*>(probe) + 0x10000 + 0x1234;
  void* region = GuestVirtualAlloc(asked, 0x100, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region, static_cast<uint8_t*>(probe) + 0x10000);
  MEMORY_BASIC_INFORMATION info;
  VirtualQuery(region, &info, sizeof info);
  EXPECT_EQ(info.RegionSize, 0x2000u) << "from the boundary to the page after the last byte asked for";
  EXPECT_EQ(GuestVirtualAlloc(region, 0x100, MEM_RESERVE, PAGE_READWRITE), nullptr) << "taken";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(GuestReservations, CommitsInsideKeepWhatCommittedPagesHold) {
  auto* region = static_cast<uint8_t*>(GuestVirtualAlloc(nullptr, 0x10000, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(region, nullptr);
  auto* page = static_cast<uint8_t*>(GuestVirtualAlloc(region + 0x3000, 0x1000, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_EQ(page, region + 0x3000);
  page[10] = 42;
  EXPECT_EQ(GuestVirtualAlloc(region + 0x2000, 0x3000, MEM_COMMIT, PAGE_READWRITE), region + 0x2000);
  EXPECT_EQ(page[10], 42) << "a commit over committed pages keeps their contents";
  EXPECT_TRUE(VirtualFree(region + 0x3000, 0x1000, MEM_DECOMMIT));
  EXPECT_EQ(GuestVirtualAlloc(region + 0x3000, 0x1000, MEM_COMMIT, PAGE_READWRITE), region + 0x3000);
  EXPECT_EQ(page[10], 0) << "a decommitted page comes back zero";
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
}

TEST(GuestReservations, BadRequestsAreRefused) {
  SetLastError(0);
  EXPECT_EQ(GuestVirtualAlloc(nullptr, 0, MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GuestVirtualAlloc(nullptr, 4096, MEM_RESERVE, 0x1234), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GuestVirtualAlloc(nullptr, 4096, MEM_DECOMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GuestVirtualAlloc(nullptr, 0xFFFFF000, MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // MEM_TOP_DOWN is only a hint.
  void* region = GuestVirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | 0x00100000, PAGE_READWRITE);
  EXPECT_NE(region, nullptr);
  VirtualFree(region, 0, MEM_RELEASE);
}

}  // namespace
