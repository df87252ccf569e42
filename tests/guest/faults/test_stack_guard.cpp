// The guest stack block and its guard page, through the CPU's own calls:
// of every size a run is given, and under a nested context that shares it,
// as the run of every window message does.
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

void ExpectGuarded(const CpuState& cpu, uint32_t size) {
  auto* block = static_cast<volatile uint8_t*>(cpu.StackBlock);
  EXPECT_EQ(cpu.Gpr[ESP], GuestAddress(cpu.StackBlock) + size);
  EXPECT_TRUE(AllZero(cpu.StackBlock, size));
  block[0] = 1;
  block[size - 1] = 1;
  EXPECT_DEATH(block[-1] = 1, "") << "the byte below the block";
  EXPECT_DEATH(block[-static_cast<int>(StackGuardSize)] = 1, "") << "the lowest byte of the guard";
}

TEST(StackGuard, EveryStackBlockHasAnInaccessiblePageBelowIt) {
  // The smallest and the largest stack a run is given, and one of odd size.
  for (const uint32_t size : {0x1000u, 0x10000u, 0x12345u, 0x1000000u}) {
    SCOPED_TRACE(size);
    CpuState cpu{};
    InitCpu(cpu);
    ASSERT_TRUE(AllocateStack(cpu, size));
    ExpectGuarded(cpu, size);
    ReleaseCpuMemory(cpu);
  }
}

TEST(StackGuard, ANestedContextKeepsTheGuardOfTheStackItShares) {
  CpuState outer{};
  InitCpu(outer);
  ASSERT_TRUE(AllocateStack(outer, StackSize));
  outer.Gpr[ESP] -= 64;
  CpuState nested{};
  ShareStack(nested, outer);
  EXPECT_EQ(nested.StackBlock, outer.StackBlock);
  EXPECT_EQ(nested.Gpr[ESP], outer.Gpr[ESP]);
  ReleaseCpuMemory(nested);  // frees nothing of the outer context's
  outer.Gpr[ESP] += 64;
  ExpectGuarded(outer, StackSize);
  ReleaseCpuMemory(outer);
}

}  // namespace
