// HLT installs a step routine that waits without executing guest code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/far_transfer.h"
#include "cpu/guest_stop.h"

namespace {

// Stands in for the instruction step: counts the instructions it "executes".
uint32_t CountingStep(CpuState& cpu) {
  ++cpu.Gpr[EBX];
  return 1;
}

struct HaltFixture : testing::Test {
  CpuState cpu;
  void SetUp() override {
    for (uint32_t i = 0; i < 8; ++i) cpu.Gpr[i] = 0x100 * i;
    cpu.Gpr[EBX] = 0;
    cpu.Eip = 0x00401001;
    cpu.Eflags = 0x00200202;
    cpu.Step = CountingStep;
    EnterHalt(cpu);
  }
};

using Halt = HaltFixture;

TEST_F(Halt, EnterHaltSavesTheStepAndWaitsAtEip) {
  EXPECT_EQ(cpu.Step, &HaltStep);
  EXPECT_EQ(cpu.HaltSavedStep, &CountingStep);
  EXPECT_EQ(cpu.HaltEip, 0x00401001u);
  EXPECT_EQ(cpu.HaltWake, 0u);
}

// Nothing can wake a context that is still waiting when its driver steps it:
// the guest ends with a report instead of spinning for ever.
TEST_F(Halt, AContextStillWaitingEndsTheGuestWithItsOwnStatus) {
  EXPECT_EXIT(RunSlice(cpu), testing::ExitedWithCode(ExitGuestHalted),
              "guest halted \\(HLT\\) with nothing to wake it at EIP 0x00401001");
}

TEST_F(Halt, MovingEipEndsTheHaltAndTheCallAfterExecutesAgain) {
  cpu.Eip = 0x00402000;
  EXPECT_EQ(RunSlice(cpu), 0u);  // only restores the step routine
  EXPECT_EQ(cpu.Step, &CountingStep);
  EXPECT_EQ(cpu.Gpr[EBX], 0u);
  EXPECT_EQ(RunSlice(cpu), 1u);
  EXPECT_EQ(cpu.Gpr[EBX], 1u);
}

TEST_F(Halt, TheWakeFlagEndsTheHaltAtTheSameEip) {
  cpu.HaltWake = 1;
  RunSlice(cpu);
  EXPECT_EQ(cpu.Step, &CountingStep);
  EXPECT_EQ(cpu.Eip, 0x00401001u);
}

TEST_F(Halt, EnteringTheHaltResetsRepChunk) {
  RepChunk = 5;
  EnterHalt(cpu);
  EXPECT_EQ(RepChunk, 0u);
}

TEST_F(Halt, HaltingAgainWhileHaltedStillReturnsToTheOriginalStep) {
  EnterHalt(cpu);
  EXPECT_EQ(cpu.HaltSavedStep, &CountingStep);
  cpu.Eip += 1;
  RunSlice(cpu);
  EXPECT_EQ(cpu.Step, &CountingStep);
}

}  // namespace
