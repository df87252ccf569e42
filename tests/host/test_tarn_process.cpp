// The real tarn binary as a child process: what a user sees on standard
// error and as the exit code.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

using test_support::ChildRun;

// tarn with `args`; a hang is killed after the default time limit.
ChildRun RunTarn(const std::vector<std::string>& args) { return test_support::RunChild(TARN_BINARY, args); }

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
};

// The command line is the path verbatim, so each of these names no file.
// clang-format off
const FailureCase Failures[] = {
    {"a missing file", {"no/such/program.exe"}},
    {"an empty command line", {""}},
    {"a quoted path", {std::string("\"") + TARN_EXAMPLE + "\""}},
    {"a path followed by an argument", {TARN_EXAMPLE, "extra"}},
    {"a folder", {TARN_FOLDER}},
};
// clang-format on

TEST(TarnProcess, LoadFailuresShowTheMessageAndExit249) {
  for (const FailureCase& row : Failures) {
    ChildRun run = RunTarn(row.args);
    ASSERT_TRUE(run.finished) << row.what << ": still running after the timeout";
    EXPECT_EQ(run.status, 249) << row.what;  // not loaded: neither success nor a report of a run
    EXPECT_NE(run.errors.find("LoadFromFile failed"), std::string::npos) << row.what << ":\n" << run.errors;
  }
}

TEST(TarnProcess, ExampleGuestRunsToCompletion) {
  ChildRun run = RunTarn({TARN_EXAMPLE});
  ASSERT_TRUE(run.finished) << "the example guest did not return to the sentinel";
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("first_steps.exe - load dll - kernel32.dll\n"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("LoadFromFile failed"), std::string::npos) << run.errors;
}

}  // namespace
