// TARN_TRACE through the tarn binary: the lines a user reads to find which
// calls a program made, for a small program whose calls are known.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

std::string Program(const char* name) { return std::string(TARN_HOST_PROGRAMS) + "/" + name; }

test_support::ChildRun RunTraced(const std::string& image, const std::string& folder, const char* trace,
                                 const std::string& script = "") {
  test_support::ChildOptions options = test_support::IsolatedTarnRun(folder, TARN_STUB_FOLDER);
  if (trace != nullptr) options.set.push_back({"TARN_TRACE", trace});
  if (!script.empty()) {
    std::ofstream(folder + "/input.script") << script;
    options.set.push_back({"TARN_INPUT", folder + "/input.script"});
  }
  options.set.push_back({"TARN_LINGER", "100"});
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

std::vector<std::string> TraceLines(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("trace: ", 0) == 0) lines.push_back(line);
  return lines;
}

// `*` in the pattern stands for any run of characters (an address on the
// host's stack, a folder).
bool Matches(const std::string& line, const std::string& pattern) {
  size_t l = 0, p = 0, star = std::string::npos, mark = 0;
  while (l < line.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = l;
    } else if (p < pattern.size() && pattern[p] == line[l]) {
      ++p, ++l;
    } else if (star != std::string::npos) {
      p = star + 1;
      l = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// traced.exe: lstrlenA, a file written and closed, a file that is not there,
// ExitProcess(9). Services are traced as they return, a file as it opens
// (so before the CreateFileW that opened it), and ExitProcess before it ends.
// clang-format off
const char* const TracedLines[] = {
    "trace: module traced.exe mapped at 0x00400000-0x00403FFF from *traced.exe",
    "trace: module kernel32.dll mapped at 0x1F000000-0x*",
    "trace: import traced.exe: kernel32.dll!CloseHandle = 0x1F00*",
    "trace: import traced.exe: kernel32.dll!CreateFileW = 0x1F00*",
    "trace: import traced.exe: kernel32.dll!ExitProcess = 0x1F001000",
    "trace: import traced.exe: kernel32.dll!WriteFile = 0x1F00*",
    "trace: import traced.exe: kernel32.dll!lstrlenA = 0x1F00*",
    "trace: service lstrlenA(0x402000) = 0x4",
    "trace: file \"out.txt\" access 0x40000000 disposition 2 = 0x*",
    "trace: service CreateFileW(0x402006, 0x40000000, 0x0, 0x0, 0x2, 0x0, 0x0) = 0x*",
    "trace: service WriteFile(0x*, 0x402000, 0x4, 0x403000, 0x0) = 0x1",
    "trace: service TarnCloseHandle(0x*) = 0x1",
    "trace: file \"missing.txt\" access 0x80000000 disposition 3: not opened, error 2",
    "trace: service CreateFileW(0x402016, 0x80000000, 0x0, 0x0, 0x3, 0x0, 0x0) = 0xFFFFFFFF",
    "trace: service ExitProcess(0x9): ends the program",
};
// clang-format on

TEST(CallTrace, AllTracesEveryCallOfASmallProgramLineByLine) {
  test_support::TempDir folder("tarn-trace");
  test_support::ChildRun run = RunTraced(Program("traced.exe"), folder.path, "all");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 9) << run.errors;
  const std::vector<std::string> lines = TraceLines(run.errors);
  ASSERT_EQ(lines.size(), std::size(TracedLines)) << Joined(lines);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(Matches(lines[i], TracedLines[i])) << TracedLines[i] << "\n" << Joined(lines);
}

TEST(CallTrace, EachWordTracesOnlyItsOwnLines) {
  struct WordCase {
    const char* trace;
    const char* kind;  // what every line starts with
    size_t lines;
  };
  // clang-format off
  const WordCase Words[] = {
      {"loader",   "trace: module ", 2},  // and the five imports, below
      {"files",    "trace: file ",   2},
      {"services", "trace: service ", 6},
  };
  // clang-format on
  for (const WordCase& row : Words) {
    test_support::TempDir folder("tarn-trace");
    test_support::ChildRun run = RunTraced(Program("traced.exe"), folder.path, row.trace);
    ASSERT_TRUE(run.finished) << row.trace;
    size_t ofKind = 0;
    for (const std::string& line : TraceLines(run.errors)) {
      if (line.rfind(row.kind, 0) == 0) {
        ++ofKind;
      } else {
        EXPECT_EQ(std::string(row.trace), "loader") << line;
        EXPECT_EQ(line.rfind("trace: import ", 0), 0u) << line;
      }
    }
    EXPECT_EQ(ofKind, row.lines) << row.trace << ":\n" << run.errors;
  }
}

TEST(CallTrace, OffByDefault) {
  test_support::TempDir folder("tarn-trace");
  test_support::ChildRun run = RunTraced(Program("traced.exe"), folder.path, nullptr);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 9);
  EXPECT_TRUE(TraceLines(run.errors).empty()) << run.errors;
}

TEST(CallTrace, MessagesShowTheirNameParametersResultAndNestingDepth) {
  test_support::TempDir folder("tarn-trace");
  // paints.exe closes itself on a key: its WM_CLOSE comes from the main run,
  // and the WM_DESTROY of the DestroyWindow in its default processing one
  // procedure deeper, answered before it.
  test_support::ChildRun run = RunTraced(Program("paints.exe"), folder.path, "messages", "wait 50\nkey A\n");
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 3) << run.errors;
  // clang-format off
  const char* const Expected[] = {
      "trace: message 0x* WM_CREATE wParam 0x0 lParam 0x* = 0x0 depth 1",
      "trace: message 0x* WM_PAINT wParam 0x0 lParam 0x0 = 0x0 depth 1",
      "trace: message 0x* WM_KEYDOWN wParam 0x41 lParam 0x* = 0x0 depth 1",
      "trace: message 0x* WM_DESTROY wParam 0x0 lParam 0x0 = 0x0 depth 2",
      "trace: message 0x* WM_CLOSE wParam 0x0 lParam 0x0 = 0x0 depth 1",
  };
  // clang-format on
  const std::vector<std::string> lines = TraceLines(run.errors);
  size_t next = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.rfind("trace: message ", 0), 0u) << line;
    if (next < std::size(Expected) && Matches(line, Expected[next])) ++next;
  }
  EXPECT_EQ(next, std::size(Expected)) << "missing, in order: " << (next < std::size(Expected) ? Expected[next] : "")
                                       << "\n"
                                       << Joined(lines);
}

}  // namespace
