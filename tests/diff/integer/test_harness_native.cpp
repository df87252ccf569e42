// The native runner on its own: known instructions give the results the
// manuals give, registers and flags go in and come out untouched, and
// faults become results.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <vector>

#include "cpu/cpu_state.h"
#include "tests/diff/common/guard_entry.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/native_runner.h"

namespace {

// IF and bit 1 as every user-mode process has them; ID as the interpreter has it.
constexpr uint32_t BaseFlags = 0x00200202;

class NativeRunner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MapDiffAreas(), ""); }

  static MachineState State(uint32_t eflags = BaseFlags) {
    MachineState state = {
        {0x11111111, 0x22222222, 0x33333333, 0x44444444, DIFF_STACK_TOP, 0x66666666, 0x77777777, 0x88888888}, eflags};
    return state;
  }

  static RunResult Run(const std::vector<uint8_t>& bytes, const MachineState& state, uint32_t seed = 1) {
    uint32_t end = WriteCode(bytes.data(), bytes.size());
    return RunNative(state, end, seed);
  }

  static std::vector<uint8_t> Pattern(uint32_t seed) {
    FillScratch(seed);
    const auto* scratch = reinterpret_cast<const uint8_t*>(DIFF_SCRATCH_BASE);
    return std::vector<uint8_t>(scratch, scratch + DIFF_SCRATCH_SIZE);
  }
};

TEST_F(NativeRunner, MovThenAddGivesTheSumAndItsFlags) {
  MachineState state = State();
  state.gpr[EBX] = 0xFFFFFFFB;
  // mov eax, 5 / add eax, ebx: 5 + (-5) carries out of bit 31 and out of the low nibble.
  RunResult result = Run({0xB8, 0x05, 0x00, 0x00, 0x00, 0x01, 0xD8}, state);
  ASSERT_EQ(result.outcome, Outcome::Completed);
  EXPECT_EQ(result.gpr[EAX], 0u);
  EXPECT_EQ(result.gpr[EBX], 0xFFFFFFFBu);
  EXPECT_EQ(result.eip, DIFF_CODE_BASE + 7u);
  EXPECT_EQ(result.eflags & StatusFlags, FlagCF | FlagPF | FlagAF | FlagZF);
}

TEST_F(NativeRunner, AddOverflowSetsSignAndOverflow) {
  MachineState state = State();
  state.gpr[EAX] = 0x7FFFFFFF;
  state.gpr[EBX] = 1;
  RunResult result = Run({0x01, 0xD8}, state);  // add eax, ebx
  ASSERT_EQ(result.outcome, Outcome::Completed);
  EXPECT_EQ(result.gpr[EAX], 0x80000000u);
  EXPECT_EQ(result.eflags & StatusFlags, FlagSF | FlagOF | FlagAF | FlagPF);
}

// With no instruction at all, what comes out is exactly what went in: the
// entry code and the capture stub add nothing of their own.
TEST_F(NativeRunner, EmptySequenceReturnsTheInitialState) {
  // clang-format off
  const uint32_t flagImages[] = {
      BaseFlags,
      BaseFlags | StatusFlags,
      BaseFlags | FlagCF | FlagZF | FlagOF,
      BaseFlags | FlagDF,
      BaseFlags | FlagAC,  // alignment checking armed: the stubs make only aligned accesses
      BaseFlags | 0x4000,  // NT
      0x00000202,          // ID clear
  };
  // clang-format on
  for (uint32_t eflags : flagImages) {
    MachineState state = State(eflags);
    RunResult result = Run({}, state, 7);
    ASSERT_EQ(result.outcome, Outcome::Completed) << std::hex << eflags;
    EXPECT_EQ(std::memcmp(result.gpr, state.gpr, sizeof state.gpr), 0) << std::hex << eflags;
    EXPECT_EQ(result.eflags, eflags) << std::hex << eflags;
    EXPECT_EQ(result.eip, uint32_t{DIFF_CODE_BASE});
    EXPECT_EQ(std::vector<uint8_t>(result.scratch, result.scratch + DIFF_SCRATCH_SIZE), Pattern(7))
        << "the stubs wrote to the scratch page";
  }
}

// CALL pushes the address after itself: the code really runs at DIFF_CODE_BASE
// on the test stack.
TEST_F(NativeRunner, CodeRunsAtTheFixedAddressOnTheTestStack) {
  RunResult result = Run({0xE8, 0x00, 0x00, 0x00, 0x00, 0x58}, State());  // call $+5 / pop eax
  ASSERT_EQ(result.outcome, Outcome::Completed);
  EXPECT_EQ(result.gpr[EAX], DIFF_CODE_BASE + 5u);
  EXPECT_EQ(result.gpr[ESP], uint32_t{DIFF_STACK_TOP});
  uint32_t pushed;
  std::memcpy(&pushed, result.scratch + (DIFF_STACK_TOP - DIFF_SCRATCH_BASE - 4), 4);
  EXPECT_EQ(pushed, DIFF_CODE_BASE + 5u);
}

TEST_F(NativeRunner, ScratchPatternDependsOnlyOnTheSeed) {
  EXPECT_EQ(Pattern(3), Pattern(3));
  EXPECT_NE(Pattern(3), Pattern(4));
}

struct FaultRow {
  const char* text;
  std::vector<uint8_t> bytes;
  int signal;
  uint32_t faultOffset;  // EIP at the signal, from DIFF_CODE_BASE
};

TEST_F(NativeRunner, FaultsBecomeResults) {
  // clang-format off
  const FaultRow rows[] = {
      // 0: the divide error leaves EIP at the DIV
      {"mov eax, 7 / xor edx, edx / div ecx (ECX=0)", {0xB8, 7, 0, 0, 0, 0x31, 0xD2, 0xF7, 0xF1}, SIGFPE, 7},
      // 1: page 0 is never mapped
      {"mov eax, [0]", {0xA1, 0, 0, 0, 0}, SIGSEGV, 0},
      // 2
      {"ud2", {0x0F, 0x0B}, SIGILL, 0},
      // 3: a trap: EIP is past the INT3
      {"int3", {0xCC}, SIGTRAP, 1},
      // 4: a jump past the bytes lands in the INT3 filler
      {"jmp +0x10", {0xEB, 0x10}, SIGTRAP, 0x13},
  };
  // clang-format on
  for (const FaultRow& row : rows) {
    MachineState state = State();
    state.gpr[ECX] = 0;
    RunResult result = Run(row.bytes, state);
    EXPECT_EQ(result.outcome, Outcome::Faulted) << row.text;
    EXPECT_EQ(result.signal, row.signal) << row.text;
    EXPECT_EQ(result.eip, DIFF_CODE_BASE + row.faultOffset) << row.text;
  }
}

TEST_F(NativeRunner, FaultKeepsTheRegistersAndMemoryOfTheFaultingPoint) {
  MachineState state = State(BaseFlags | FlagCF);
  state.gpr[ECX] = 0;
  // push ebx / mov eax, 9 / div ecx
  RunResult result = Run({0x53, 0xB8, 9, 0, 0, 0, 0xF7, 0xF1}, state);
  ASSERT_EQ(result.outcome, Outcome::Faulted);
  EXPECT_EQ(result.gpr[EAX], 9u);
  EXPECT_EQ(result.gpr[EBX], state.gpr[EBX]);
  EXPECT_EQ(result.gpr[ESP], DIFF_STACK_TOP - 4u);
  EXPECT_EQ(result.eflags & FlagCF, FlagCF);
  uint32_t pushed;
  std::memcpy(&pushed, result.scratch + (DIFF_STACK_TOP - DIFF_SCRATCH_BASE - 4), 4);
  EXPECT_EQ(pushed, state.gpr[EBX]);
}

TEST_F(NativeRunner, SegmentationFaultNamesTheAddress) {
  MachineState state = State();
  state.gpr[EBX] = 0x00000040;
  RunResult result = Run({0x8B, 0x03}, state);  // mov eax, [ebx]
  ASSERT_EQ(result.outcome, Outcome::Faulted);
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_EQ(result.faultAddress, 0x40u);
}

TEST_F(NativeRunner, EndlessLoopHitsTheTimeLimit) {
  RunResult result = Run({0xEB, 0xFE}, State());  // jmp $
  EXPECT_EQ(result.outcome, Outcome::Runaway);
  EXPECT_EQ(result.eip, uint32_t{DIFF_CODE_BASE});
}

// DF and AC left set by the code must not leak into the C++ that runs next,
// neither through the capture stub nor after a fault.
TEST_F(NativeRunner, HostFlagsAreCleanAfterEveryRun) {
  MachineState state = State(BaseFlags | FlagDF | FlagAC);
  Run({}, state);
  EXPECT_EQ(DiffReadHostFlags() & (FlagDF | FlagAC), 0u);
  state.gpr[ECX] = 0;
  RunResult result = Run({0xF7, 0xF1}, state);  // div ecx
  ASSERT_EQ(result.outcome, Outcome::Faulted);
  EXPECT_EQ(result.eflags & (FlagDF | FlagAC), FlagDF | FlagAC);
  EXPECT_EQ(DiffReadHostFlags() & (FlagDF | FlagAC), 0u);
}

TEST_F(NativeRunner, RunsAgainAfterAFault) {
  MachineState state = State();
  state.gpr[ECX] = 0;
  ASSERT_EQ(Run({0xF7, 0xF1}, state).outcome, Outcome::Faulted);
  RunResult result = Run({0xB8, 0x2A, 0, 0, 0}, state);  // mov eax, 42
  ASSERT_EQ(result.outcome, Outcome::Completed);
  EXPECT_EQ(result.gpr[EAX], 42u);
}

}  // namespace
