// What the sweep adds to the harness: runs from a prepared scratch image and
// a signal a case may raise or not; and both runners from one seed's pattern.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/diff_states.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/native_runner.h"

namespace {

// Both runners start from the image, not from a seed's pattern.
TEST(SweepHarness, BothRunsStartFromThePreparedImage) {
  ASSERT_EQ(MapDiffAreas(), "");
  auto image = std::make_unique<uint8_t[]>(DIFF_SCRATCH_SIZE);
  std::fill_n(image.get(), DIFF_SCRATCH_SIZE, 0xA5);
  const uint8_t value[4] = {0x44, 0x33, 0x22, 0x11};
  std::copy_n(value, 4, image.get() + 0x123);
  MachineState state = {{0, 0, 0, ScratchData + 0x123, StackTop, 0, 0, 0}, BaseEflags};
  const std::vector<uint8_t> bytes = {0x8B, 0x03, 0x50};  // mov eax, [ebx]; push eax
  const uint32_t end = WriteCode(bytes.data(), bytes.size());

  for (bool native : {true, false}) {
    SCOPED_TRACE(native ? "native" : "interpreter");
    auto result = std::make_unique<RunResult>(native ? RunNativeOnScratch(state, end, image.get())
                                                     : RunInterpreterOnScratch(state, end, image.get()));
    ASSERT_EQ(result->outcome, Outcome::Completed);
    EXPECT_EQ(result->gpr[EAX], 0x11223344u);
    EXPECT_EQ(result->scratch[0], 0xA5);  // the rest of the page is the image too
    EXPECT_EQ(result->scratch[StackTop - 4 - DIFF_SCRATCH_BASE], 0x44);
  }
}

// Both runs of one state see the same scratch bytes: a load gives the same
// value natively and in the interpreter.
TEST(SweepHarness, BothRunsSeeThePatternOfTheSameSeed) {
  ASSERT_EQ(MapDiffAreas(), "");
  MachineState state = {{0, 0, 0, 0, StackTop, 0, 0, 0}, BaseEflags};
  state.gpr[EBX] = ScratchData + 0x21;
  std::vector<uint8_t> bytes = {0x8B, 0x03};  // mov eax, [ebx]
  uint32_t end = WriteCode(bytes.data(), bytes.size());
  RunResult native = RunNative(state, end, 9);
  RunResult interpreted = RunInterpreter(state, end, 9);
  ASSERT_EQ(native.outcome, Outcome::Completed);
  ASSERT_EQ(interpreted.outcome, Outcome::Completed);
  EXPECT_EQ(interpreted.gpr[EAX], native.gpr[EAX]);
  EXPECT_NE(RunInterpreter(state, end, 10).gpr[EAX], native.gpr[EAX]);
}

class AllowedSignal : public ::testing::Test {
 protected:
  AllowedSignal() {
    native = std::make_unique<RunResult>();
    interpreter = std::make_unique<RunResult>();
    native->eip = interpreter->eip = CodeBase;
  }

  std::string Compare(int allowed) {
    RunContext context = {"div cl", &bytes, initial, AllFlags, 0, allowed};
    return CompareRuns(context, *native, *interpreter);
  }

  void BothFault() {
    native->outcome = Outcome::Faulted;
    native->signal = SIGFPE;
    interpreter->outcome = Outcome::Faulted;
    interpreter->exceptionVector = 0;
  }

  std::vector<uint8_t> bytes = {0xF6, 0xF1};
  MachineState initial = {{}, BaseEflags};
  std::unique_ptr<RunResult> native, interpreter;
};

TEST_F(AllowedSignal, EitherOutcomeIsAcceptedWhenBothSidesAgree) {
  EXPECT_EQ(Compare(SIGFPE), "");  // both completed
  BothFault();
  EXPECT_EQ(Compare(SIGFPE), "");
}

TEST_F(AllowedSignal, OnlyTheAllowedSignalIsExcused) {
  BothFault();
  std::string report = Compare(0);
  EXPECT_NE(report.find("expects the bytes to complete natively"), std::string::npos) << report;
  native->signal = SIGSEGV;
  report = Compare(SIGFPE);
  EXPECT_NE(report.find("SIGSEGV"), std::string::npos) << report;
}

// A fault on one side only is a difference, allowed signal or not.
TEST_F(AllowedSignal, AFaultOnOneSideIsReported) {
  BothFault();
  interpreter->outcome = Outcome::Completed;
  interpreter->eip = CodeBase + 2;
  std::string report = Compare(SIGFPE);
  EXPECT_NE(report.find("outcome: native faulted with SIGFPE"), std::string::npos) << report;
}

}  // namespace
