// The bounded sweep that `make test` runs against the CPU.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/diff/integer/sweep_bounded.h"
#include "tests/diff/integer/sweep_run.h"

namespace {

class BoundedSweep : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BoundedSweep, MatchesTheCpu) {
  const uint32_t first = GetParam() * CasesPerShard;
  SweepSummary summary = RunSweep(BoundedSeed, first, CasesPerShard);
  std::printf("%s", FormatSummary(summary).c_str());
  EXPECT_EQ(summary.differing, 0u) << FormatSummary(summary);
  // The divides fault natively in a fair share of their cases: both sides
  // must then report the fault with the registers unchanged.
  for (const RowTally& tally : summary.rows)
    if (tally.row->flags == FlagRule::Divide) {
      EXPECT_GT(tally.nativeFaults, 0u) << tally.row->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, BoundedSweep, ::testing::Range(0u, BoundedShards));

}  // namespace
