// Programs built by MinGW-w64 with its default start-up, under the real
// tarn binary: the C start-up runs (the thread block it reads, the i686
// code it is made of) until the first function Tarn does not provide,
// which ends the program with a report that names it.
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

constexpr int UnboundImport = 254;

struct Program {
  const char* name;
  const char* firstMissing;  // "<function> in <dll>"
};

// The C runtime's TLS callback runs first, before the entry, and its first
// call is the first gap.
// clang-format off
const Program Programs[] = {
    {"hello",   "InitializeCriticalSection in KERNEL32.dll"},  // C, a message box
    {"numbers", "InitializeCriticalSection in KERNEL32.dll"},  // C, the heap, qsort, doubles
    {"words",   "InitializeCriticalSection in KERNEL32.dll"},  // C++, its library linked in
};
// clang-format on

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class MingwProgram : public ::testing::TestWithParam<Program> {};

TEST_P(MingwProgram, StartsAndStopsAtItsFirstMissingFunctionByName) {
  const Program& program = GetParam();
  test_support::TempDir dir{"tarn-mingw"};
  const test_support::ChildOptions options = test_support::IsolatedTarnRun(dir.path, TARN_STUB_FOLDER);
  const std::string image = std::string(TARN_MINGW_PROGRAMS) + "/" + program.name + ".exe";
  const test_support::ChildRun run = test_support::RunChild(TARN_BINARY, {image}, options);
  ASSERT_TRUE(run.finished) << image << " still running at the time limit\n" << run.errors;
  EXPECT_EQ(run.status, UnboundImport) << run.errors;

  // Tarn's own lines: only the one report, no fault and no other stop.
  std::string reports;
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("tarn:")) reports += line + "\n";
  const std::string head = "tarn: " + std::string(program.name) + ".exe called " + program.firstMissing +
                           ", which is not provided (return address 0x";
  ASSERT_TRUE(reports.starts_with(head) && reports.ends_with(")\n") && reports.size() == head.size() + 10) << reports;
  // The caller is in the program's image, which MinGW links at 0x00400000.
  const unsigned long caller = std::strtoul(reports.c_str() + head.size(), nullptr, 16);
  EXPECT_TRUE(caller >= 0x00400000 && caller < 0x01000000) << reports;
}

INSTANTIATE_TEST_SUITE_P(Programs, MingwProgram, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
