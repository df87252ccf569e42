// The guest instruction count of the real tarn binary: reported on standard
// error when TARN_COUNT_INSTRUCTIONS is 1, on either way out of the run, and
// absent otherwise.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

struct CountedRun {
  int exitCode = -1;
  std::string errors;  // standard error
};

// Runs tarn on `program` with TARN_COUNT_INSTRUCTIONS set to `setting`, or
// unset when it is null. The child's alarm kills a guest that never ends.
CountedRun RunCounted(const char* program, const char* setting) {
  CountedRun result;
  FILE* errors = std::tmpfile();
  pid_t child = fork();
  if (child == 0) {
    if (setting != nullptr) {
      setenv("TARN_COUNT_INSTRUCTIONS", setting, 1);
    } else {
      unsetenv("TARN_COUNT_INSTRUCTIONS");
    }
    dup2(fileno(errors), 2);
    alarm(30);
    execl(TARN_BINARY, TARN_BINARY, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::rewind(errors);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, errors)) > 0) result.errors.append(chunk, n);
  std::fclose(errors);
  return result;
}

struct CountCase {
  const char* what;
  const char* program;
  const char* setting;  // null: the variable is not set
  int exitCode;
  const char* line;     // the expected report, or null for none
};

// The example guest executes 18 instructions and returns to the sentinel;
// count_exit.exe executes 7 and leaves through ExitProcess(7).
const CountCase Cases[] = {
    {"returning, counted", TARN_EXAMPLE, "1", 0, "tarn: 18 guest instructions\n"},
    {"exit service, counted", TARN_COUNT_EXIT, "1", 7, "tarn: 7 guest instructions\n"},
    {"returning, unset", TARN_EXAMPLE, nullptr, 0, nullptr},
    {"exit service, unset", TARN_COUNT_EXIT, nullptr, 7, nullptr},
    {"returning, set to 0", TARN_EXAMPLE, "0", 0, nullptr},
    {"returning, set to empty", TARN_EXAMPLE, "", 0, nullptr},
    {"returning, set to 11", TARN_EXAMPLE, "11", 0, nullptr},
};

TEST(InstructionCount, ReportedOnlyWhenTheVariableIsOne) {
  for (const CountCase& row : Cases) {
    CountedRun run = RunCounted(row.program, row.setting);
    EXPECT_EQ(run.exitCode, row.exitCode) << row.what << ":\n" << run.errors;
    if (row.line != nullptr) {
      const std::string line = row.line;
      const size_t at = run.errors.find(line);
      EXPECT_NE(at, std::string::npos) << row.what << ":\n" << run.errors;
      // Once only: the driver's report and the exit service's never both run.
      if (at != std::string::npos) {
        EXPECT_EQ(run.errors.find("guest instructions", at + line.size()), std::string::npos)
            << row.what << ":\n" << run.errors;
      }
    } else {
      EXPECT_EQ(run.errors.find("guest instructions"), std::string::npos) << row.what << ":\n" << run.errors;
    }
  }
}

}  // namespace
