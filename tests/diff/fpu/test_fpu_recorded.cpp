// The recorded files the other hosts replay are what this machine's x87
// gives for today's rows: every case of the default seed has its entry,
// with the same inputs and the same result.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/diff/common/record_check.h"
#include "tests/diff/common/record_file.h"
#include "tests/diff/fpu/fpu_record.h"
#include "tests/diff/fpu/fpu_record_native.h"

namespace {

class FpuRecord : public testing::TestWithParam<FpuTable> {};

TEST_P(FpuRecord, IsWhatTheCpuGives) {
  const FpuTable& table = GetParam();
  std::string report = CheckRecordCurrent(RecordFpuTable(table), RecordedPath(FpuTableFileName(table)));
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(Table, FpuRecord, testing::ValuesIn(FpuTables),
                         [](const testing::TestParamInfo<FpuTable>& info) { return std::string(info.param.name); });

// A table renamed or removed leaves its file behind otherwise.
TEST(FpuRecordedFiles, EveryFileBelongsToATable) {
  std::set<std::string> expected;
  for (const FpuTable& table : FpuTables) expected.insert(FpuTableFileName(table));
  for (const auto& file : std::filesystem::directory_iterator(RecordedPath("fpu"))) {
    std::string name = "fpu/" + file.path().filename().string();
    EXPECT_TRUE(expected.count(name)) << RecordedPath(name) << " belongs to no table: run `make record-oracle`";
  }
}

}  // namespace
