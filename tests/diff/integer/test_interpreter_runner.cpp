// The interpreter runner stops on every way a run can go wrong, so that a
// broken instruction fails its case instead of hanging or killing the test.
// Nothing native: every host runs these.
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/diff_states.h"
#include "tests/diff/integer/interpreter_runner.h"

namespace {

class InterpreterRunner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MapDiffAreas(), ""); }

  static RunResult Run(const std::vector<uint8_t>& bytes, MachineState state) {
    uint32_t end = WriteCode(bytes.data(), bytes.size());
    return RunInterpreter(state, end, 1);
  }

  MachineState state = {{0, 0, 0, 0, StackTop, 0, 0, 0}, BaseEflags};
};

TEST_F(InterpreterRunner, RunsToTheEndFromTheGivenState) {
  state.gpr[ECX] = 0x1234;
  RunResult result = Run({0x89, 0xC8, 0x50}, state);  // mov eax, ecx / push eax
  ASSERT_EQ(result.outcome, Outcome::Completed);
  EXPECT_EQ(result.steps, 2u);
  EXPECT_EQ(result.gpr[EAX], 0x1234u);
  EXPECT_EQ(result.gpr[ESP], StackTop - 4);
  EXPECT_EQ(result.eip, CodeBase + 3);
  EXPECT_EQ(result.eflags, BaseEflags);
  EXPECT_EQ(result.scratch[StackTop - 4 - DIFF_SCRATCH_BASE], 0x34);
}

TEST_F(InterpreterRunner, EndlessLoopStopsAtTheStepBound) {
  RunResult result = Run({0xEB, 0xFE}, state);  // jmp $
  EXPECT_EQ(result.outcome, Outcome::Runaway);
  EXPECT_EQ(result.eip, CodeBase);
}

TEST_F(InterpreterRunner, JumpOutOfTheBytesStops) {
  RunResult result = Run({0xEB, 0x10}, state);  // jmp +0x10
  EXPECT_EQ(result.outcome, Outcome::LeftCode);
  EXPECT_EQ(result.eip, CodeBase + 0x12);
}

// A guest access to an unmapped page faults inside the interpreter: the
// runner reports it and the next run works.
TEST_F(InterpreterRunner, HostFaultInsideTheInterpreterIsReported) {
  state.gpr[EBX] = 0x40;                        // page 0 is never mapped; not null, which a sanitizer would catch first
  RunResult result = Run({0x8B, 0x03}, state);  // mov eax, [ebx]
  EXPECT_EQ(result.outcome, Outcome::Crashed);
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_EQ(result.faultAddress, 0x40u);
  state.gpr[EBX] = ScratchData;
  EXPECT_EQ(Run({0x8B, 0x03}, state).outcome, Outcome::Completed);
}

}  // namespace
