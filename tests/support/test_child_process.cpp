// The shared child-process runner against /bin/sh: statuses, signals, the
// time limit, the folder and the environment the child sees.
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

using test_support::ChildOptions;
using test_support::ChildRun;
using test_support::RunChild;

ChildRun Shell(const std::string& script, const ChildOptions& options = {}) {
  return RunChild("/bin/sh", {"-c", script}, options);
}

TEST(ChildProcess, ExitStatusSignalAndStandardError) {
  const ChildRun exited = Shell("echo first >&2; echo second >&2; exit 7");
  EXPECT_TRUE(exited.finished);
  EXPECT_EQ(exited.status, 7);
  EXPECT_EQ(exited.errors, "first\nsecond\n");

  const ChildRun killed = Shell("kill -SEGV $$");
  EXPECT_TRUE(killed.finished);
  EXPECT_EQ(killed.status, 128 + 11);
}

TEST(ChildProcess, AHangIsKilledAtTheTimeLimitWithWhatItWrote) {
  ChildOptions options;
  options.timeout = std::chrono::milliseconds(200);
  const auto start = std::chrono::steady_clock::now();
  const ChildRun run = Shell("echo waiting >&2; exec sleep 30", options);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.errors, "waiting\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ChildProcess, FolderAndProgramFailuresHaveTheirOwnStatuses) {
  ChildOptions options;
  options.folder = "/no/such/folder";
  EXPECT_EQ(Shell("exit 0", options).status, 126);
  const ChildRun missing = RunChild("/no/such/program", {});
  EXPECT_TRUE(missing.finished);
  EXPECT_EQ(missing.status, 127);

  options.folder = "/";
  const ChildRun inRoot = Shell("pwd >&2", options);
  EXPECT_EQ(inRoot.status, 0);
  EXPECT_EQ(inRoot.errors, "/\n");
}

TEST(ChildProcess, EnvironmentUnsetThenSetInOrderAndThisProcessUntouched) {
  setenv("CHILD_TEST_GONE", "parent", 1);
  setenv("CHILD_TEST_KEPT", "parent", 1);
  ChildOptions options;
  options.unset = {"CHILD_TEST_GONE", "CHILD_TEST_REPLACED"};
  options.set = {{"CHILD_TEST_REPLACED", "first"}, {"CHILD_TEST_NEW", "a=b"}, {"CHILD_TEST_REPLACED", "second"}};
  const ChildRun run = Shell(
      "echo \"${CHILD_TEST_GONE-unset} $CHILD_TEST_KEPT $CHILD_TEST_REPLACED $CHILD_TEST_NEW\" >&2;"
      " env | grep -c '^CHILD_TEST_REPLACED=' >&2",
      options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "unset parent second a=b\n1\n");
  EXPECT_STREQ(std::getenv("CHILD_TEST_GONE"), "parent");
  EXPECT_EQ(std::getenv("CHILD_TEST_NEW"), nullptr);
}

}  // namespace
