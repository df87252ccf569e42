// The guest instruction count of the real tarn binary: reported on standard
// error when TARN_COUNT_INSTRUCTIONS is 1, on either way out of the run, and
// absent otherwise.
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

using test_support::ChildRun;

// Runs tarn on `program` with TARN_COUNT_INSTRUCTIONS set to `setting`, or
// unset when it is null. A guest that never ends is killed at the limit.
ChildRun RunCounted(const char* program, const char* setting) {
  test_support::ChildOptions options;
  if (setting != nullptr) {
    options.set = {{"TARN_COUNT_INSTRUCTIONS", setting}};
  } else {
    options.unset = {"TARN_COUNT_INSTRUCTIONS"};
  }
  return test_support::RunChild(TARN_BINARY, {program}, options);
}

struct CountCase {
  const char* what;
  const char* program;
  const char* setting;  // null: the variable is not set
  int exitCode;
  const char* line;  // the expected report, or null for none
};

// The example guest executes 18 instructions and returns to the sentinel;
// count_exit.exe executes 7 and leaves through ExitProcess(7).
// clang-format off
const CountCase Cases[] = {
    {"returning, counted", TARN_EXAMPLE, "1", 0, "tarn: 18 guest instructions\n"},
    {"exit service, counted", TARN_COUNT_EXIT, "1", 7, "tarn: 7 guest instructions\n"},
    {"returning, unset", TARN_EXAMPLE, nullptr, 0, nullptr},
    {"exit service, unset", TARN_COUNT_EXIT, nullptr, 7, nullptr},
    {"returning, set to 0", TARN_EXAMPLE, "0", 0, nullptr},
    {"returning, set to empty", TARN_EXAMPLE, "", 0, nullptr},
    {"returning, set to 11", TARN_EXAMPLE, "11", 0, nullptr},
};
// clang-format on

TEST(InstructionCount, ReportedOnlyWhenTheVariableIsOne) {
  for (const CountCase& row : Cases) {
    ChildRun run = RunCounted(row.program, row.setting);
    EXPECT_EQ(run.status, row.exitCode) << row.what << ":\n" << run.errors;
    if (row.line != nullptr) {
      const std::string line = row.line;
      const size_t at = run.errors.find(line);
      EXPECT_NE(at, std::string::npos) << row.what << ":\n" << run.errors;
      // Once only: the driver's report and the exit service's never both run.
      if (at != std::string::npos) {
        EXPECT_EQ(run.errors.find("guest instructions", at + line.size()), std::string::npos) << row.what << ":\n"
                                                                                              << run.errors;
      }
    } else {
      EXPECT_EQ(run.errors.find("guest instructions"), std::string::npos) << row.what << ":\n" << run.errors;
    }
  }
}

}  // namespace
