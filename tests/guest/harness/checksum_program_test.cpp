#include "checksum_program_test.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "ce_path.h"
#include "child_process.h"
#include "native_checksum.h"
#include "memory/guest_memory.h"
#include "run/run_guest.h"
#include "loader/pe_loader.h"

namespace {

constexpr int TimeLimitSeconds = 120;

// What guest_main.c hands to ExitProcess.
int FoldChecksum(uint32_t sum) {
  const uint32_t folded = (sum ^ (sum >> 8) ^ (sum >> 16) ^ (sum >> 24)) & 0xFF;
  return static_cast<int>(1 + folded % 249);
}

test_support::ChildRun RunTarn(const std::string& image) {
  test_support::ChildOptions options;
  options.unset = {"TARN_COUNT_INSTRUCTIONS"};  // its report would read as a stop report
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

std::string Native(const ChecksumCase& c) { return std::string(TARN_NATIVE_PROGRAMS) + "/" + c.program->name; }

std::string Image(const ChecksumCase& c, const char* suffix) {
  return std::string(TARN_GUEST_PROGRAMS) + "/" + c.program->name + "_" + c.level + suffix + ".exe";
}

}  // namespace

void PrintTo(const ChecksumCase& c, std::ostream* out) { *out << c.program->name << " at -" << c.level; }

std::string ChecksumCaseName(const testing::TestParamInfo<ChecksumCase>& info) {
  return std::string(info.param.program->name) + "_" + info.param.level;
}

std::vector<ChecksumCase> ChecksumCases(std::span<const ChecksumProgram> programs) {
  std::vector<ChecksumCase> cases;
  for (const ChecksumProgram& program : programs)
    for (const char* level : {"O0", "O2"}) cases.push_back({&program, level});
  return cases;
}

TEST_P(GuestProgram, ExitStatusUnderTarnMatchesTheNativeChecksum) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(GetParam()), expected)) << "the native build did not run";

  const std::string image = Image(GetParam(), "");
  const test_support::ChildRun run = RunTarn(image);
  ASSERT_TRUE(run.finished) << image << " still running after " << TimeLimitSeconds << " s";
  EXPECT_EQ(run.status, FoldChecksum(expected)) << image << "; native checksum " << std::hex << expected << "\n"
                                                << run.errors;
  // and Tarn had nothing of its own to report.
  EXPECT_EQ(run.errors.find("tarn:"), std::string::npos) << run.errors;
}

TEST_P(GuestProgram, ChecksumOfARunInProcessMatchesTheNativeOne) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(GetParam()), expected)) << "the native build did not run";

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
      << std::hex << "guest 0x" << MemRead32(checksum) << ", native 0x" << expected;
}
