// The C guest programs against their native builds: the exit status of the
// real tarn binary, and the full 32-bit checksum of a run in this process.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "child_process.h"
#include "native_checksum.h"
#include "loader/pe_loader.h"
#include "memory/guest_memory.h"
#include "run/run_guest.h"

namespace {

using test_support::CePath;

struct Program {
  const char* name;
  const char* exercises;
};

// One row per program in programs/; each is built at -O0 and -O2.
const Program Programs[] = {
    {"recursion", "deep call chains, returns through many frames, 32-bit division"},
    {"switch_table", "jump tables through memory, a byte-code interpreter loop"},
    {"int64", "the runtime's 64-bit multiply, divide and remainder helpers, double-width shifts"},
    {"bits", "bit scans, rotates, byte swaps, parity, sign extension, bit-fields"},
    {"strings", "REP MOVS, STOS, CMPS and SCAS through the runtime's memory and string functions"},
    {"sort", "indexed loads and stores, calls through function pointers"},
    {"hash", "table lookups, byte loads, remainders by constants"},
};
const char* const Levels[] = {"O0", "O2"};

constexpr int TimeLimitSeconds = 120;

struct Case {
  const Program* program;
  const char* level;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.program->name << " -" << c.level; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.program->name) + "_" + info.param.level;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Program& program : Programs)
    for (const char* level : Levels) cases.push_back({&program, level});
  return cases;
}


// What guest_main.c hands to ExitProcess.
int FoldChecksum(uint32_t sum) {
  const uint32_t folded = (sum ^ (sum >> 8) ^ (sum >> 16) ^ (sum >> 24)) & 0xFF;
  return static_cast<int>(1 + folded % 249);
}


using TarnRun = test_support::ChildRun;

TarnRun RunTarn(const std::string& image) {
  test_support::ChildOptions options;
  options.unset = {"TARN_COUNT_INSTRUCTIONS"};  // its report would read as a stop report
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

class GuestProgram : public ::testing::TestWithParam<Case> {
 protected:
  std::string Native() const { return std::string(TARN_NATIVE_PROGRAMS) + "/" + GetParam().program->name; }
  std::string Image(const char* suffix) const {
    return std::string(TARN_GUEST_PROGRAMS) + "/" + GetParam().program->name + "_" + GetParam().level + suffix +
           ".exe";
  }
};

TEST_P(GuestProgram, ExitStatusUnderTarnMatchesTheNativeChecksum) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(), expected)) << "the native build did not run";

  const TarnRun run = RunTarn(Image(""));
  ASSERT_TRUE(run.finished) << Image("") << " still running after " << TimeLimitSeconds << " s";
  EXPECT_EQ(run.status, FoldChecksum(expected)) << Image("") << "; native checksum " << std::hex << expected
                                                << "\n" << run.errors;
  EXPECT_EQ(run.errors.find("tarn:"), std::string::npos) << run.errors;
}

TEST_P(GuestProgram, ChecksumOfARunInProcessMatchesTheNativeOne) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(), expected)) << "the native build did not run";

  setenv("TARN_WINDOWS_DIR", TARN_STUB_FOLDER, 1);
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(Image("_returns")).c_str())) << Image("_returns");
  const uint32_t checksum = FindExport(&main, "Checksum");
  ASSERT_NE(checksum, 0u) << "no Checksum export";
  MemWrite32(checksum, 0);

  alarm(TimeLimitSeconds);  // a guest that never returns fails instead of hanging
  RunGuest(main);
  alarm(0);

  EXPECT_EQ(MemRead32(checksum), expected) << std::hex << "guest 0x" << MemRead32(checksum) << ", native 0x"
                                           << expected;
}

INSTANTIATE_TEST_SUITE_P(Programs, GuestProgram, ::testing::ValuesIn(AllCases()), CaseName);

TEST(GuestRuntime, FtolTruncatesUnderEveryRoundingModeAndRestoresTheControlWord) {
  GuestModule main;
  const std::string image = std::string(TARN_GUEST_PROGRAMS) + "/ftol.exe";
  ASSERT_TRUE(LoadFromFile(main, CePath(image).c_str())) << image;
  const uint32_t results = FindExport(&main, "Results");
  const uint32_t controlWords = FindExport(&main, "ControlWords");
  const uint32_t converted = FindExport(&main, "Converted");
  ASSERT_TRUE(results != 0 && controlWords != 0 && converted != 0);

  alarm(TimeLimitSeconds);
  RunGuest(main);
  alarm(0);

  const int64_t expected[4] = {2, -2, 1099511627776, 0};  // of 2.75, -2.75, 2^40 + 0.5, -0.5
  for (uint32_t mode = 0; mode < 3; ++mode) {
    for (uint32_t i = 0; i < 4; ++i) {
      for (uint32_t helper = 0; helper < 2; ++helper) {
        const uint32_t at = results + ((mode * 4 + i) * 2 + helper) * 8;
        const int64_t value = static_cast<int64_t>(MemRead32(at) | static_cast<uint64_t>(MemRead32(at + 4)) << 32);
        EXPECT_EQ(value, expected[i]) << (helper == 0 ? "_ftol2" : "_ftol") << ", value " << i << ", rounding mode "
                                      << mode;
      }
    }
    EXPECT_EQ(MemRead32(controlWords + 4 * mode) & 0x0C00, mode << 10) << "rounding mode " << mode << " not restored";
  }
  EXPECT_EQ(MemRead32(converted), 2u);
}

}  // namespace
