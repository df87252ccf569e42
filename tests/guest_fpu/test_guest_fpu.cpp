// The floating-point guest programs against their native builds: the exit
// status of the real tarn binary, and the full 32-bit checksum of a run in
// this process.
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    {"arithmetic", "add, subtract, multiply and divide in every x87 form clang uses; sums and Newton iterations"},
    {"compare", "FUCOM, FUCOMP, FUCOMPP, FNSTSW AX and SAHF; signed zeros, neighbours, a sort"},
    {"convert", "C casts through FNSTCW/FLDCW and FISTP, FILD of 32- and 64-bit integers, FST m32"},
    {"mandelbrot", "a tight loop of multiplies and adds with an escape compare"},
    {"trigonometry", "FSQRT, FSIN and FCOS"},
};
const char* const Levels[] = {"O0", "O2"};

constexpr int TimeLimitSeconds = 120;

struct Case {
  const Program* program;
  const char* level;
};

// Names the case in test listings instead of printing its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.program->name << " at -" << c.level; }

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Program& program : Programs)
    for (const char* level : Levels) cases.push_back({&program, level});
  return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.program->name) + "_" + info.param.level;
}



using TarnRun = test_support::ChildRun;

TarnRun RunTarn(const std::string& image) {
  test_support::ChildOptions options;
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

class FpGuest : public testing::TestWithParam<Case> {
 protected:
  std::string Native() const { return std::string(FP_NATIVE_PROGRAMS) + "/" + GetParam().program->name; }
  std::string Image(const char* suffix) const {
    return std::string(FP_GUEST_PROGRAMS) + "/" + GetParam().program->name + "_" + GetParam().level + suffix + ".exe";
  }
};

TEST_P(FpGuest, ExitStatusUnderTarnIsTheNativeChecksumsLowByte) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(), expected)) << "the native build did not run";

  TarnRun run = RunTarn(Image(""));
  ASSERT_TRUE(run.finished) << Image("") << " still running after " << TimeLimitSeconds << " s";
  EXPECT_EQ(run.status, static_cast<int>(expected & 0xFF))
      << Image("") << "; native checksum " << std::hex << expected << "\n" << run.errors;
  // Tarn's own statuses for a guest it stopped could pass for a checksum.
  EXPECT_EQ(run.errors.find("tarn:"), std::string::npos) << run.errors;
}

TEST_P(FpGuest, ChecksumOfARunInProcessIsTheNativeOne) {
  SCOPED_TRACE(GetParam().program->exercises);
  uint32_t expected = 0;
  ASSERT_TRUE(test_support::NativeChecksum(Native(), expected)) << "the native build did not run";

  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(Image("_returns")).c_str())) << Image("_returns");
  uint32_t checksum = FindExport(&main, "Checksum");
  ASSERT_NE(checksum, 0u) << "no Checksum export";
  MemWrite32(checksum, 0);

  alarm(TimeLimitSeconds);  // a guest that never returns fails instead of hanging
  RunGuest(main);
  alarm(0);

  EXPECT_EQ(MemRead32(checksum), expected) << std::hex << "guest 0x" << MemRead32(checksum) << ", native 0x" << expected;
}

INSTANTIATE_TEST_SUITE_P(Programs, FpGuest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
