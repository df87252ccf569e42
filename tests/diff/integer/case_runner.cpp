#include "tests/diff/integer/case_runner.h"

#include <cstdio>
#include <vector>

#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/diff_states.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/native_runner.h"

namespace {

// Enough to see the pattern of a fault without burying it.
constexpr int ReportedStates = 3;

}  // namespace

std::string RunDiffCase(const DiffCase& diffCase) {
  std::vector<uint8_t> bytes;
  if (!ParseHexBytes(diffCase.bytes, bytes))
    return std::string("case \"") + diffCase.text + "\": bad instruction bytes \"" + diffCase.bytes + "\"";
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) return mapped;

  uint32_t end = WriteCode(bytes.data(), bytes.size());
  std::vector<InitialState> states = InitialStates(diffCase);
  if (states.empty()) return std::string("case \"") + diffCase.text + "\" names no initial states";

  std::string report;
  int differing = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    const InitialState& start = states[i];
    RunResult native = RunNative(start.state, end, start.scratchSeed);
    RunResult interpreter = RunInterpreter(start.state, end, start.scratchSeed);
    RunContext context = {diffCase.text, &bytes, start.state, diffCase.flags, diffCase.nativeSignal};
    std::string difference = CompareRuns(context, native, interpreter);
    if (difference.empty()) continue;
    if (++differing <= ReportedStates) {
      char heading[64];
      std::snprintf(heading, sizeof heading, "initial state %zu of %zu: ", i, states.size());
      report += heading + difference + "\n";
    }
  }
  if (differing > 0) {
    char summary[96];
    std::snprintf(summary, sizeof summary, "%d of %zu initial states differ\n", differing, states.size());
    report = summary + report;
  }
  return report;
}

TEST_P(DiffCaseTest, MatchesTheCpu) {
  const DiffCase& diffCase = GetParam();
  if (diffCase.notYetImplemented != nullptr) GTEST_SKIP() << diffCase.notYetImplemented;
  std::string report = RunDiffCase(diffCase);
  EXPECT_TRUE(report.empty()) << report;
}
