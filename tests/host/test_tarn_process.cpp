// The real tarn binary as a child process: what a user sees on standard
// error and as the exit code.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct RunResult {
  bool finished = false;  // false: killed after the timeout
  int exitCode = -1;
  std::string errors;     // standard error
};

// Runs tarn with `args`, standard error into a temporary file, and kills it
// after `timeout` so that a hang fails the test instead of blocking.
RunResult RunTarn(const std::vector<std::string>& args, std::chrono::seconds timeout = std::chrono::seconds(30)) {
  RunResult result;
  FILE* errors = std::tmpfile();
  std::vector<char*> argv;
  std::string binary = TARN_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    dup2(fileno(errors), 2);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::fclose(errors);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.finished = true;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::rewind(errors);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, errors)) > 0) result.errors.append(chunk, n);
  std::fclose(errors);
  return result;
}

struct FailureCase {
  const char* what;
  std::vector<std::string> args;
};

// The command line is the path verbatim, so each of these names no file.
const FailureCase Failures[] = {
    {"a missing file", {"no/such/program.exe"}},
    {"an empty command line", {}},
    {"a quoted path", {std::string("\"") + TARN_EXAMPLE + "\""}},
    {"a path followed by an argument", {TARN_EXAMPLE, "extra"}},
    {"a folder", {TARN_FIXTURES}},
};

TEST(TarnProcess, LoadFailuresShowTheMessageAndExitZero) {
  for (const FailureCase& row : Failures) {
    RunResult run = RunTarn(row.args);
    ASSERT_TRUE(run.finished) << row.what << ": still running after the timeout";
    EXPECT_EQ(run.exitCode, 0) << row.what;
    EXPECT_NE(run.errors.find("LoadFromFile failed"), std::string::npos) << row.what << ":\n" << run.errors;
  }
}

TEST(TarnProcess, ExampleGuestRunsToCompletion) {
  RunResult run = RunTarn({TARN_EXAMPLE});
  ASSERT_TRUE(run.finished) << "the example guest did not return to the sentinel";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.errors.find("first_steps.exe - load dll - kernel32.dll\n"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("LoadFromFile failed"), std::string::npos) << run.errors;
}

}  // namespace
