// The recorded files the other hosts replay are what this machine's CPU
// gives for today's cases: every case of the tables and of the bounded
// sweep has its entry, with the same inputs and the same result.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/diff/common/record_check.h"
#include "tests/diff/common/record_file.h"
#include "tests/diff/integer/case_table_params.h"
#include "tests/diff/integer/integer_record.h"
#include "tests/diff/integer/integer_record_native.h"
#include "tests/diff/integer/sweep_bounded.h"

namespace {

class TableRecord : public ::testing::TestWithParam<const CaseTable*> {};

TEST_P(TableRecord, IsWhatTheCpuGives) {
  const CaseTable& table = *GetParam();
  std::string report = CheckRecordCurrent(RecordTable(table), RecordedPath(TableFileName(table)));
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, TableRecord, ::testing::ValuesIn(TablePointers()), FamilyName);

class SweepRecord : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SweepRecord, IsWhatTheCpuGives) {
  uint32_t shard = GetParam();
  std::string report =
      CheckRecordCurrent(RecordSweepShard(shard), RecordedPath(SweepShardFileName(shard)), shard * CasesPerShard);
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Shard, SweepRecord, ::testing::Range(0u, BoundedShards));

// A table renamed or removed leaves its file behind otherwise.
TEST(RecordedFiles, EveryFileBelongsToATableOrAShard) {
  std::set<std::string> expected;
  for (const CaseTable& table : CaseTables()) expected.insert(TableFileName(table));
  for (uint32_t shard = 0; shard < BoundedShards; ++shard) expected.insert(SweepShardFileName(shard));
  for (const char* folder : {"cases", "sweep"})
    for (const auto& file : std::filesystem::directory_iterator(RecordedPath(folder))) {
      std::string name = std::string(folder) + "/" + file.path().filename().string();
      EXPECT_TRUE(expected.count(name)) << RecordedPath(name) << " belongs to no table: run `make record-oracle`";
    }
}

}  // namespace
