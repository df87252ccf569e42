#include "checksum_program_test.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ce_path.h"
#include "checksum_fold.h"
#include "child_process.h"
#include "memory/guest_memory.h"
#include "run/run_guest.h"
#include "loader/pe_loader.h"

#ifdef TARN_NATIVE_PROGRAMS
#include "native_checksum.h"
#endif

namespace {

constexpr int TimeLimitSeconds = 120;

test_support::ChildRun RunTarn(const std::string& image) {
  test_support::ChildOptions options;
  options.unset = {"TARN_COUNT_INSTRUCTIONS"};  // its report would read as a stop report
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

// The checksum guest_main.c writes to the debug output, if it did.
bool ReportedChecksum(const std::string& errors, uint32_t& checksum) {
  const size_t at = errors.find("checksum 0x");
  unsigned value = 0;
  if (at == std::string::npos || std::sscanf(errors.c_str() + at, "checksum 0x%8x", &value) != 1) return false;
  checksum = value;
  return true;
}

std::string Image(const ChecksumCase& c, const char* suffix) {
  return std::string(TARN_GUEST_PROGRAMS) + "/" + c.program->name + "_" + c.level + suffix + ".exe";
}

}  // namespace

void PrintTo(const ChecksumCase& c, std::ostream* out) { *out << c.program->name << " built " << c.level; }
void PrintTo(const ChecksumProgram& program, std::ostream* out) { *out << program.name; }

std::string ChecksumCaseName(const testing::TestParamInfo<ChecksumCase>& info) {
  return std::string(info.param.program->name) + "_" + info.param.level;
}

std::string ChecksumProgramName(const testing::TestParamInfo<ChecksumProgram>& info) { return info.param.name; }

std::vector<ChecksumCase> ChecksumCases(std::span<const ChecksumProgram> programs) {
  std::vector<ChecksumCase> cases;
  for (const ChecksumProgram& program : programs)
    for (const char* level : {"O0", "O2", "i686"}) cases.push_back({&program, level});
  return cases;
}

TEST_P(GuestProgram, RunOfTheTarnBinaryReportsTheTablesChecksumAndExitsWithItsFold) {
  SCOPED_TRACE(GetParam().program->exercises);
  const uint32_t expected = GetParam().program->checksum;
  const std::string image = Image(GetParam(), "");
  const test_support::ChildRun run = RunTarn(image);
  ASSERT_TRUE(run.finished) << image << " still running after " << TimeLimitSeconds << " s";

  uint32_t reported = 0;
  if (ReportedChecksum(run.errors, reported))
    EXPECT_EQ(reported, expected) << std::hex << image << ": guest 0x" << reported << ", table 0x" << expected;
  else
    ADD_FAILURE() << image << " wrote no checksum\n" << run.errors;
  EXPECT_EQ(run.status, static_cast<int>(FoldChecksum(expected)))
      << image << "; the table's checksum 0x" << std::hex << expected << "\n"
      << run.errors;
  // and Tarn had nothing of its own to report.
  EXPECT_EQ(run.errors.find("tarn:"), std::string::npos) << run.errors;
}

TEST_P(GuestProgram, ChecksumOfARunInProcessIsTheTablesOne) {
  SCOPED_TRACE(GetParam().program->exercises);
  const uint32_t expected = GetParam().program->checksum;
  setenv("TARN_WINDOWS_DIR", TARN_STUB_FOLDER, 1);
  const std::string image = Image(GetParam(), "_returns");
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, test_support::CePath(image).c_str())) << image;
  const uint32_t checksum = FindExport(&main, "Checksum");
  ASSERT_NE(checksum, 0u) << "no Checksum export";
  MemWrite32(checksum, 0);

  alarm(TimeLimitSeconds);  // a guest that never returns fails instead of hanging
  RunGuest(main);
  alarm(0);

  EXPECT_EQ(MemRead32(checksum), expected)
      << std::hex << image << ": guest 0x" << MemRead32(checksum) << ", table 0x" << expected;
}

#ifdef TARN_NATIVE_PROGRAMS
// The native build on the real x86 keeps the table honest: a program that
// changes must change its row.
TEST_P(GuestProgramTable, RowHoldsTheChecksumOfTheNativeBuild) {
  const ChecksumProgram& program = GetParam();
  const std::string native = std::string(TARN_NATIVE_PROGRAMS) + "/" + program.name;
  uint32_t computed = 0;
  ASSERT_TRUE(test_support::NativeChecksum(native, computed)) << native << " did not run";
  EXPECT_EQ(computed, program.checksum) << std::hex << program.name << ": the native build computes 0x" << computed
                                        << ", the table has 0x" << program.checksum << "; put 0x" << computed
                                        << " in its row";
}
#endif
