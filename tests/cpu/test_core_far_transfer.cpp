// Far JMP, CALL, RET and IRET on a flat model: CS is pushed as 0 and popped
// CS values are discarded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/far_transfer.h"
#include "cpu/stack.h"

namespace {

struct FarFixture : testing::Test {
  alignas(16) uint8_t stack[64];
  CpuState cpu;
  void SetUp() override {
    std::memset(stack, 0xEE, sizeof stack);
    cpu.Eflags = 0x00200202;
    cpu.DirectionStep = 1;
    cpu.StackMask = 0xFFFFFFFF;
    cpu.Gpr[ESP] = Top();
    cpu.Eip = 0x00401234;
  }
  uint32_t Top() { return GuestAddress(stack + sizeof stack); }
};

using FarTransfer = FarFixture;

TEST_F(FarTransfer, Jump32TakesTheWholeOffsetAndJump16OnlyItsLowHalf) {
  FarJump(cpu, true, 0x00012345);
  EXPECT_EQ(cpu.Eip, 0x00012345u);
  FarJump(cpu, false, 0x00012345);
  EXPECT_EQ(cpu.Eip, 0x00002345u);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
}

TEST_F(FarTransfer, Call32PushesZeroForCsThenTheReturnEip) {
  FarCall(cpu, true, 0x00405000);
  EXPECT_EQ(cpu.Gpr[ESP], Top() - 8);
  EXPECT_EQ(MemRead32(cpu.Gpr[ESP]), 0x00401234u);
  EXPECT_EQ(MemRead32(cpu.Gpr[ESP] + 4), 0u);
  EXPECT_EQ(cpu.Eip, 0x00405000u);
}

TEST_F(FarTransfer, Return32WithAReleaseCountUndoesTheCallAndDropsArguments) {
  FarCall(cpu, true, 0x00405000);
  FarReturn(cpu, true, 8);
  EXPECT_EQ(cpu.Eip, 0x00401234u);
  EXPECT_EQ(cpu.Gpr[ESP], Top() + 8);
}

TEST_F(FarTransfer, Call16PushesTwoWordsAndClearsTheUpperEip) {
  FarCall(cpu, false, 0x00AB5678);
  EXPECT_EQ(cpu.Gpr[ESP], Top() - 4);
  EXPECT_EQ(MemRead16(cpu.Gpr[ESP]), 0x1234u);      // low 16 bits of the return EIP
  EXPECT_EQ(MemRead16(cpu.Gpr[ESP] + 2), 0x0000u);  // CS
  EXPECT_EQ(stack[sizeof stack - 5], 0xEE);         // nothing below the two words
  EXPECT_EQ(cpu.Eip, 0x00005678u);
}

TEST_F(FarTransfer, Return16PopsTwoWordsAndZeroExtendsEip) {
  cpu.Gpr[ESP] = Top() - 4;
  MemWrite16(cpu.Gpr[ESP], 0x9ABC);
  MemWrite16(cpu.Gpr[ESP] + 2, 0x001B);  // a CS value, discarded
  FarReturn(cpu, false, 0);
  EXPECT_EQ(cpu.Eip, 0x00009ABCu);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
}

TEST_F(FarTransfer, TheReleaseCountIsAnUnsigned16BitImmediate) {
  cpu.Gpr[ESP] = Top() - 8;
  MemWrite32(cpu.Gpr[ESP], 0x00402000);
  MemWrite32(cpu.Gpr[ESP] + 4, 0x23);
  FarReturn(cpu, true, 0xFFFC);
  EXPECT_EQ(cpu.Eip, 0x00402000u);
  EXPECT_EQ(cpu.Gpr[ESP], Top() + 0xFFFC);
}

TEST_F(FarTransfer, InterruptReturn32PopsEipCsAndFlags) {
  cpu.Gpr[ESP] = Top() - 12;
  MemWrite32(cpu.Gpr[ESP], 0x00403000);
  MemWrite32(cpu.Gpr[ESP] + 4, 0x1B);
  MemWrite32(cpu.Gpr[ESP] + 8, 0xFFFFFFFF);
  InterruptReturn(cpu, true);
  EXPECT_EQ(cpu.Eip, 0x00403000u);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
  EXPECT_EQ(cpu.Eflags, 0x00247FD7u);
  EXPECT_EQ(cpu.DirectionStep, -1);
}

// IRET with a 16-bit operand pops a word of flags: the high half of EFLAGS,
// AC and ID among it, keeps its value either way.
TEST_F(FarTransfer, InterruptReturn16LoadsOnlyTheLowHalfOfEflags) {
  // clang-format off
  constexpr struct { const char* why; uint32_t before; uint16_t popped; uint32_t after; } cases[] = {
      {"all ones with AC and ID set keeps them", 0x00240202, 0xFFFF, 0x00247FD7},
      {"all ones with ID clear keeps it clear", 0x00000202, 0xFFFF, 0x00007FD7},
      {"zero clears the low flags but keeps ID and bit 1", 0x00200AD7, 0x0000, 0x00200002},
  };
  // clang-format on
  for (const auto& c : cases) {
    cpu.Eflags = c.before;
    cpu.Gpr[ESP] = Top() - 6;
    MemWrite16(cpu.Gpr[ESP], 0x3000);
    MemWrite16(cpu.Gpr[ESP] + 2, 0x1B);
    MemWrite16(cpu.Gpr[ESP] + 4, c.popped);
    InterruptReturn(cpu, false);
    EXPECT_EQ(cpu.Eip, 0x00003000u) << c.why;
    EXPECT_EQ(cpu.Gpr[ESP], Top()) << c.why;
    EXPECT_EQ(cpu.Eflags, c.after) << c.why;
  }
}

TEST_F(FarTransfer, InterruptReturnWithClearFlagsClearsDirection) {
  cpu.Eflags = 0x00200602;  // DF set
  cpu.DirectionStep = -1;
  cpu.Gpr[ESP] = Top() - 12;
  MemWrite32(cpu.Gpr[ESP], 0x00403000);
  MemWrite32(cpu.Gpr[ESP] + 4, 0);
  MemWrite32(cpu.Gpr[ESP] + 8, 0);
  InterruptReturn(cpu, true);
  EXPECT_EQ(cpu.Eflags, 0x00000002u);
  EXPECT_EQ(cpu.DirectionStep, 1);
}

}  // namespace
