// The guest stack block and its guard page, through the CPU's own calls:
// fresh, and handed out again after a context has released it, as the
// nested run of every window message does.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "cpu/cpu_state.h"
#include "cpu/guest_stop.h"

namespace {

constexpr uint32_t StackSize = 4096;

bool AllZero(const void* p, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

void ExpectGuarded(const CpuState& cpu, const char* when) {
  auto* block = static_cast<volatile uint8_t*>(cpu.StackBlock);
  EXPECT_EQ(cpu.Gpr[ESP], GuestAddress(cpu.StackBlock) + StackSize) << when;
  EXPECT_TRUE(AllZero(cpu.StackBlock, StackSize)) << when;
  block[0] = 1;
  block[StackSize - 1] = 1;
  EXPECT_DEATH(block[-1] = 1, "") << when << ": the byte below the block";
  EXPECT_DEATH(block[-static_cast<int>(StackGuardSize)] = 1, "") << when << ": the lowest byte of the guard";
}

TEST(StackGuard, EveryStackBlockHasAnInaccessiblePageBelowIt) {
  CpuState cpu{};
  InitCpu(cpu);
  ASSERT_TRUE(AllocateStack(cpu, StackSize));
  ExpectGuarded(cpu, "a fresh stack");
  std::memset(cpu.StackBlock, 0xEE, StackSize);
  std::memset(cpu.FsBlock, 0xEE, 256);
  void* const stack = cpu.StackBlock;
  void* const fs = cpu.FsBlock;
  ReleaseCpuMemory(cpu);

  // The next context gets the blocks back, cleared, the guard still there.
  CpuState next{};
  InitCpu(next);
  ASSERT_TRUE(AllocateStack(next, StackSize));
  EXPECT_EQ(next.StackBlock, stack) << "the released stack region is used again, not a new mapping";
  EXPECT_EQ(next.FsBlock, fs);
  ExpectGuarded(next, "a stack handed out again");
  EXPECT_TRUE(AllZero(next.FsBlock, 256));
  ReleaseCpuMemory(next);
}

TEST(StackGuard, NestedContextsEachHaveTheirOwnGuardedStack) {
  // Three levels held at once, as nested window procedures hold them.
  CpuState levels[3] = {};
  for (CpuState& cpu : levels) {
    InitCpu(cpu);
    ASSERT_TRUE(AllocateStack(cpu, StackSize));
  }
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      if (i == j) continue;
      const uint32_t low = GuestAddress(levels[i].StackBlock) - StackGuardSize;
      const uint32_t high = GuestAddress(levels[i].StackBlock) + StackSize;
      const uint32_t other = GuestAddress(levels[j].StackBlock);
      EXPECT_FALSE(other >= low && other < high) << "stacks " << i << " and " << j << " overlap";
    }
  }
  for (CpuState& cpu : levels) ExpectGuarded(cpu, "a nested stack");
  for (CpuState& cpu : levels) ReleaseCpuMemory(cpu);
}

}  // namespace
