// The case tables and the bounded sweep against the CPU's results recorded
// on x86: the interpreter must agree with them here as it agrees with the
// CPU there. Every host runs these; on an x86 host they check the replay
// itself, since the live comparison and the check that the files are
// current already cover what they compare.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/diff/integer/case_table_params.h"
#include "tests/diff/integer/integer_replay.h"
#include "tests/diff/integer/sweep_bounded.h"

namespace {

class TableReplay : public ::testing::TestWithParam<const CaseTable*> {};

TEST_P(TableReplay, MatchesTheRecordedCpu) {
  std::string skipped;
  std::string report = ReplayTable(*GetParam(), skipped);
  if (!skipped.empty()) std::printf("not implemented in the interpreter yet, left out:\n%s", skipped.c_str());
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, TableReplay, ::testing::ValuesIn(TablePointers()), FamilyName);

class SweepReplay : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SweepReplay, MatchesTheRecordedCpu) {
  SweepSummary summary = ReplaySweepShard(GetParam());
  std::string text = FormatSummary(summary);
  std::printf("%s", text.c_str());
  EXPECT_EQ(summary.differing, 0u) << text;
  // The recorded divides fault in a fair share of their cases, as the live
  // sweep's do.
  for (const RowTally& tally : summary.rows)
    if (tally.row->flags == FlagRule::Divide) {
      EXPECT_GT(tally.nativeFaults, 0u) << tally.row->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, SweepReplay, ::testing::Range(0u, BoundedShards));

}  // namespace
