#include "tests/diff/integer/case_runner.h"

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/integer_record.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/native_runner.h"

std::vector<TableRow> AllTableRows() {
  std::vector<TableRow> rows;
  for (const CaseTable& table : CaseTables())
    for (const DiffCase& row : table.rows) rows.push_back({table.family, &row});
  return rows;
}

std::string TableRowName(const ::testing::TestParamInfo<TableRow>& info) {
  return std::string(info.param.family) + "_" + CaseTestName(info.param.row->text);
}

std::string RunDiffCase(const DiffCase& diffCase) {
  PreparedRow prepared = PrepareRow(diffCase);
  if (!prepared.error.empty()) return prepared.error;
  const std::vector<InitialState>& states = prepared.states;
  std::string report;
  int differing = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    const InitialState& start = states[i];
    RunResult native = RunNative(start.state, prepared.end, start.scratchSeed);
    RunResult interpreter = RunInterpreter(start.state, prepared.end, start.scratchSeed);
    RunContext context = {diffCase.text, &prepared.bytes, start.state, diffCase.flags, diffCase.nativeSignal};
    std::string difference = CompareRuns(context, native, interpreter);
    if (difference.empty()) continue;
    if (++differing <= ReportedStates)
      report += Format("initial state %zu of %zu: ", i, states.size()) + difference + "\n";
  }
  if (differing > 0) report = Format("%d of %zu initial states differ\n", differing, states.size()) + report;
  return report;
}

namespace {

class DiffCaseTest : public ::testing::TestWithParam<TableRow> {};

TEST_P(DiffCaseTest, MatchesTheCpu) {
  const DiffCase& diffCase = *GetParam().row;
  if (diffCase.notYetImplemented != nullptr) GTEST_SKIP() << diffCase.notYetImplemented;
  std::string report = RunDiffCase(diffCase);
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, DiffCaseTest, ::testing::ValuesIn(AllTableRows()), TableRowName);

}  // namespace
