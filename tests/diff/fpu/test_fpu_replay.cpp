// The x87 tables against the CPU's results recorded on x86, and the
// rounding traps against the results the CPU is known to give: the
// interpreter must agree with them on every host.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/diff/fpu/fpu_compare.h"
#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_record.h"
#include "tests/diff/fpu/fpu_replay.h"
#include "tests/diff/fpu/fpu_test_rows.h"
#include "tests/diff/fpu/fpu_traps.h"

namespace {

// The row's table, for its file.
const FpuTable& TableOf(const FpuForm& form) {
  for (const FpuTable& table : FpuTables)
    for (const FpuForm& row : *table.forms)
      if (&row == &form) return table;
  return FpuTables[0];
}

class FpuReplayTest : public testing::TestWithParam<const FpuForm*> {};

TEST_P(FpuReplayTest, MatchesTheRecordedCpu) {
  ASSERT_EQ(MapFpuAreas(), "");
  const FpuForm& form = *GetParam();
  RecordFile file;
  std::string error = LoadRecordFile(RecordedPath(FpuTableFileName(TableOf(form))), file, form.name);
  ASSERT_EQ(error, "");
  FpuReplay replay = ReplayFpuRow(form, file);
  std::printf("%s: %u cases compared with %s, %d differ\n", form.name, replay.compared, file.path.c_str(),
              replay.mismatches);
  for (const auto& [why, count] : replay.excluded) std::printf("  %u excluded: %s\n", count, why.c_str());
  EXPECT_EQ(replay.mismatches, 0) << replay.report;
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, FpuReplayTest, testing::ValuesIn(Pointers(ArithmeticForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Transfer, FpuReplayTest, testing::ValuesIn(Pointers(TransferForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Compare, FpuReplayTest, testing::ValuesIn(Pointers(CompareForms)), RowName);

TEST(FpuReplayRounding, ResultsAreRoundedOnceLikeTheCpus) {
  ASSERT_EQ(MapFpuAreas(), "");
  for (const RoundingTrap& trap : RoundingTraps) {
    FpuCase c;
    uint32_t end = PrepareTrap(trap, c);
    ASSERT_NE(end, 0u) << trap.row;
    FpuRunResult interpreter = RunFpuInterpreter(end);
    ASSERT_EQ(interpreter.outcome, Outcome::Completed) << DescribeCase(c);
    EXPECT_EQ(StoredResult(interpreter.data), trap.correct) << DescribeCase(c);
  }
}

}  // namespace
