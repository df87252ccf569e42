// Running a program as a child process, as a user would from a shell: its
// exit status and what it wrote to standard output and error, with a time limit so
// that a hang fails the test instead of blocking it.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ChildOptions {
  std::string folder;                                    // current directory; empty: this process's
  std::vector<std::string> unset;                        // removed from the environment first
  std::vector<std::pair<std::string, std::string>> set;  // then set, in order
  std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

struct ChildRun {
  bool finished = false;  // false: killed at the time limit, or never started
  int status = -1;        // the exit status; 128 + the signal for a signal
  std::string errors;     // standard error
  std::string output;     // standard output
};

// Options for a run of tarn on a guest that must not depend on the caller's
// environment: in `folder`, with the stub DLLs of `windowsFolder`, the clock
// frozen, no instruction count, screenshot, screen size, linger or input
// script, and a minute to finish.
ChildOptions IsolatedTarnRun(const std::string& folder, const std::string& windowsFolder);

// Runs the real tarn binary `tarn` on the guest `program` that way.
ChildRun RunIsolatedTarn(const std::string& tarn, const std::string& program, const std::string& folder,
                         const std::string& windowsFolder);

// The lines of a run's standard error without the loader's "load dll"
// lines: what the guest itself printed, and Tarn's reports.
std::vector<std::string> GuestLines(const std::string& errors);

// Tarn's own lines ("tarn: ...") of a run's standard error, each with its
// line end.
std::string TarnReports(const std::string& errors);

// Runs `program` (a path, not looked up in PATH) with `args` after its own
// name. A child that cannot enter `folder` exits 126; one that cannot be
// executed exits 127.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {});

}  // namespace test_support
