// The comparison, the initial states and the case format, on made-up
// results: a harness that misses a difference would pass a wrong interpreter.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <set>

#include "cpu/cpu_state.h"
#include "tests/diff/common/fault_guard.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/diff_states.h"

namespace {

class Comparison : public ::testing::Test {
 protected:
  Comparison() {
    initial = {{1, 2, 3, 4, StackTop, 6, 7, 8}, BaseEflags | FlagZF};
    native.outcome = Outcome::Completed;
    std::copy(std::begin(initial.gpr), std::end(initial.gpr), native.gpr);
    native.gpr[EAX] = 0x1234;
    native.eip = CodeBase + 2;
    native.eflags = initial.eflags;
    for (uint32_t i = 0; i < DIFF_SCRATCH_SIZE; ++i) native.scratch[i] = static_cast<uint8_t>(i * 7);
    interpreter = native;
  }

  std::string Compare(FlagMask flags = AllFlags, int nativeSignal = 0) {
    RunContext context = {"mov eax, ecx", &bytes, initial, flags, nativeSignal};
    return CompareRuns(context, native, interpreter);
  }

  std::vector<uint8_t> bytes = {0x89, 0xC8};
  MachineState initial;
  RunResult native;
  RunResult interpreter;
};

TEST_F(Comparison, EqualRunsGiveNoReport) { EXPECT_EQ(Compare(), ""); }

TEST_F(Comparison, ReportNamesTheRegisterAndShowsBothResults) {
  interpreter.gpr[EDX] = 0xDEADBEEF;
  std::string report = Compare();
  EXPECT_NE(report.find("EDX differs"), std::string::npos) << report;
  EXPECT_NE(report.find("EDX       00000003   00000003   DEADBEEF   <- differs"), std::string::npos) << report;
  EXPECT_NE(report.find("mov eax, ecx"), std::string::npos) << report;
  EXPECT_NE(report.find("bytes 89 C8 at 0x00700000"), std::string::npos) << report;
  EXPECT_EQ(report.find("EAX differs"), std::string::npos) << report;
}

TEST_F(Comparison, EspAndEipAreCompared) {
  interpreter.gpr[ESP] -= 4;
  interpreter.eip += 1;
  std::string report = Compare();
  EXPECT_NE(report.find("ESP differs"), std::string::npos) << report;
  EXPECT_NE(report.find("EIP differs"), std::string::npos) << report;
}

TEST_F(Comparison, FlagsCountOnlyUnderTheMask) {
  constexpr FlagMask carryOnly = {FlagCF, "only CF is defined here"};
  interpreter.eflags ^= FlagOF | FlagAF;
  EXPECT_EQ(Compare(carryOnly), "");
  interpreter.eflags ^= FlagCF;
  std::string report = Compare(carryOnly);
  EXPECT_NE(report.find("EFLAGS differ in CF\n"), std::string::npos) << report;
  EXPECT_NE(report.find("only CF is defined here"), std::string::npos) << report;
  std::string all = Compare(AllFlags);
  EXPECT_NE(all.find("EFLAGS differ in CF AF OF\n"), std::string::npos) << all;
}

TEST_F(Comparison, MemoryDifferencesNameTheirAddresses) {
  interpreter.scratch[0x10] ^= 0xFF;
  interpreter.scratch[0x11] ^= 0xFF;
  interpreter.scratch[0x7FC] ^= 1;
  std::string report = Compare();
  EXPECT_NE(report.find("memory 0x00710010, 2 bytes differ"), std::string::npos) << report;
  EXPECT_NE(report.find("memory 0x007107FC, 1 bytes differ"), std::string::npos) << report;
}

TEST_F(Comparison, NativeFaultMatchesTheRecordedException) {
  native.outcome = Outcome::Faulted;
  interpreter.outcome = Outcome::Faulted;
  // The divide error, a failed BOUND and an invalid opcode, as Linux reports them.
  const struct {
    int signal;
    uint32_t vector;
  } matches[] = {{SIGFPE, 0}, {SIGSEGV, 5}, {SIGILL, 6}};
  for (const auto& match : matches) {
    native.signal = match.signal;
    interpreter.exceptionVector = match.vector;
    EXPECT_EQ(Compare(AllFlags, match.signal), "") << SignalName(match.signal);
  }
  native.signal = SIGFPE;
  interpreter.exceptionVector = 6;
  EXPECT_NE(Compare(AllFlags, SIGFPE).find("outcome: native faulted with SIGFPE"), std::string::npos);
  interpreter.exceptionVector = 5;  // BOUND, which Linux reports as SIGSEGV
  EXPECT_NE(Compare(AllFlags, SIGFPE).find("outcome: native faulted with SIGFPE"), std::string::npos);
  interpreter.outcome = Outcome::Completed;
  EXPECT_NE(Compare(AllFlags, SIGFPE).find("interpreter completed"), std::string::npos);
}

TEST_F(Comparison, InterpreterThatStopsElsewhereFails) {
  const Outcome outcomes[] = {Outcome::Runaway, Outcome::LeftCode, Outcome::Crashed};
  for (Outcome outcome : outcomes) {
    interpreter.outcome = outcome;
    EXPECT_NE(Compare().find("outcome: native completed, interpreter"), std::string::npos) << OutcomeName(outcome);
  }
}

// Bytes that fault natively where the case expects them to complete make a
// case that checks nothing: report it even if the interpreter does the same.
TEST_F(Comparison, CaseThatDoesNotDoWhatItSaysNativelyFails) {
  native.outcome = Outcome::Faulted;
  native.signal = SIGSEGV;
  interpreter.outcome = Outcome::Crashed;
  interpreter.signal = SIGSEGV;
  EXPECT_NE(Compare().find("the case expects the bytes to complete natively"), std::string::npos);
  native.outcome = Outcome::Completed;
  interpreter = native;
  EXPECT_NE(Compare(AllFlags, SIGFPE).find("the case expects SIGFPE natively"), std::string::npos);
}

TEST(FlagNames, NamesEveryBitInOrder) {
  EXPECT_EQ(FlagNames(0x00200202), "IF ID");
  EXPECT_EQ(FlagNames(0x000008D5), "CF PF AF ZF SF OF");
  EXPECT_EQ(FlagNames(0x00047400), "DF IOPL NT AC");
  EXPECT_EQ(FlagNames(0), "");
}

TEST(CaseFormat, ParsesHexBytes) {
  struct Row {
    const char* text;
    bool ok;
    std::vector<uint8_t> bytes;
  };
  // clang-format off
  const Row rows[] = {
      {"8B 44 B3 08", true, {0x8B, 0x44, 0xB3, 0x08}},
      {"  c3 ", true, {0xC3}},
      {"", true, {}},
      {"8B4", false, {}},       // bytes must be two digits
      {"8B 4", false, {}},
      {"8B 4G", false, {}},
      {"8B,44", false, {}},
  };
  // clang-format on
  for (const Row& row : rows) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ParseHexBytes(row.text, bytes), row.ok) << row.text;
    if (row.ok) {
      EXPECT_EQ(bytes, row.bytes) << row.text;
    }
  }
}

TEST(CaseFormat, TestNamesAreIdentifiers) {
  EXPECT_EQ(CaseTestName("mov eax, [ebx+esi*4+8]"), "mov_eax_ebx_esi_4_8");
  EXPECT_EQ(CaseTestName("mov eax, [ebx-8]"), "mov_eax_ebx_minus_8");
  EXPECT_EQ(CaseTestName("push word [ebx]; popf"), "push_word_ebx_popf");
}

TEST(InitialStates, SweepRunsEveryRegisterThroughEveryValue) {
  DiffCase diffCase = {"nop", "90", AllFlags, SweepRegisters};
  std::vector<InitialState> states = InitialStates(diffCase);
  const std::vector<uint32_t>& values = SweepValues();
  ASSERT_GE(values.size(), 16u);
  for (int r = 0; r < 8; ++r) {
    std::set<uint32_t> seen;
    for (const InitialState& s : states) seen.insert(s.state.gpr[r]);
    if (r == ESP) {
      EXPECT_EQ(seen, std::set<uint32_t>{StackTop});
    } else {
      EXPECT_EQ(seen, std::set<uint32_t>(values.begin(), values.end())) << r;
    }
  }
  for (const InitialState& s : states) EXPECT_EQ(s.state.eflags & ~StatusFlags, BaseEflags);
}

TEST(InitialStates, FlagCombinationsAreAllThereAndDirectionDoublesThem) {
  DiffCase diffCase = {"nop", "90", AllFlags, StatusFlagCombos | WithDirection};
  std::vector<InitialState> states = InitialStates(diffCase);
  std::set<uint32_t> flags;
  for (const InitialState& s : states) flags.insert(s.state.eflags);
  EXPECT_EQ(states.size(), 128u);
  EXPECT_EQ(flags.size(), 128u);
  for (uint32_t eflags : flags) EXPECT_EQ(eflags & ~(StatusFlags | FlagDF), BaseEflags);
}

TEST(InitialStates, PairsCoverEveryCombinationOfTheTwoRegisters) {
  DiffCase diffCase = {"add ecx, edx", "01 D1", AllFlags, OperandPairs};
  diffCase.pairFirst = ECX;
  diffCase.pairSecond = EDX;
  std::set<std::pair<uint32_t, uint32_t>> pairs;
  for (const InitialState& s : InitialStates(diffCase)) pairs.insert({s.state.gpr[ECX], s.state.gpr[EDX]});
  EXPECT_EQ(pairs.size(), SweepValues().size() * SweepValues().size());
}

TEST(InitialStates, PinsExtraFlagsAndSeeds) {
  DiffCase diffCase = {"push eax; popfd",
                       "50 9D",
                       AllFlags,
                       FlagImagesInEax,
                       {{EBX, ScratchData + 0x10}, {ESP, StackTop - 0x20}},
                       FlagAC};
  std::vector<InitialState> states = InitialStates(diffCase);
  for (size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(states[i].state.gpr[EBX], ScratchData + 0x10);
    EXPECT_EQ(states[i].state.gpr[ESP], StackTop - 0x20);
    EXPECT_EQ(states[i].state.eflags & (FlagAC | FlagTF), FlagAC);
    EXPECT_EQ(states[i].state.gpr[EAX] & FlagTF, 0u) << "a TF image would trap natively";
    EXPECT_EQ(states[i].scratchSeed, i);
  }
}

}  // namespace
