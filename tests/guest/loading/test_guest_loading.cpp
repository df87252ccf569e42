// Loading what real programs bring, under the real tarn binary: DLLs
// moved by their base relocations, DllMain in the order Windows calls it,
// a DllMain that refuses, and thread-local data with its callback.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

constexpr int ModuleStartFailed = 249;

class GuestLoading : public ::testing::Test {
 protected:
  test_support::ChildRun Run(const std::string& program) {
    test_support::ChildRun run =
        test_support::RunIsolatedTarn(TARN_BINARY, std::string(TARN_LOADING_PROGRAMS) + "/" + program + ".exe",
                                      TARN_LOADING_PROGRAMS, TARN_STUB_FOLDER);
    EXPECT_TRUE(run.finished) << program << " still running at the time limit\n" << run.errors;
    return run;
  }
};

using test_support::GuestLines;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(GuestLoading, TwoDllsLinkedAtOneBaseBothLoadAndWorkWhereTheyLie) {
  const test_support::ChildRun run = Run("twins");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected;
  for (const char* dll : {"first.dll", "second.dll"})
    for (const char* check : {"is loaded", "DllMain got its handle", "DllMain ran once", "adds", "name",
                              "data where GetProcAddress says", "data addresses relocated"})
      expected.push_back(std::string(dll) + " " + check + ": ok");
  expected.push_back("the two lie apart: ok");
  expected.push_back("exactly one lies at the preferred base: ok");
  EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
}

const std::vector<std::string> OrderStart = {
    "inner.dll: attach, at start",
    "outer.dll: attach, at start",
    "outer.dll: inner.dll started before me",
    "WinMain: outer.dll says 7",
    "late.dll: attach, by LoadLibrary",
    "WinMain: late.dll loaded: yes",
    "WinMain: loaded again, same handle: yes",
    "WinMain: late.dll says 11",
    "WinMain: freed once",
    "late.dll: detach, by FreeLibrary",
    "WinMain: freed twice",
    "refuse.dll: attach, by LoadLibrary",
    "refuse.dll: returning FALSE",
    "refuse.dll - DllMain returned FALSE",
    "refuse.dll: detach, by FreeLibrary",
    "WinMain: refuse.dll loaded: no, still registered: no",
};

const std::vector<std::string> OrderEnd = {
    "outer.dll: detach, at process end",
    "outer.dll: inner.dll not ended yet",
    "inner.dll: detach, at process end",
};

struct OrderCase {
  const char* program;
  const char* ending;  // WinMain's last line
  int status;
};

// clang-format off
const OrderCase OrderCases[] = {
    {"order",      "WinMain: returns",        0},  // the entry returns
    {"order_exit", "WinMain: ExitProcess(7)", 7},  // ExitProcess ends the DLLs first
};
// clang-format on

TEST_F(GuestLoading, DllMainRunsDependenciesFirstAtLoadLibraryAtTheLastFreeLibraryAndInReverseAtTheEnd) {
  for (const OrderCase& c : OrderCases) {
    SCOPED_TRACE(c.program);
    const test_support::ChildRun run = Run(c.program);
    EXPECT_EQ(run.status, c.status) << run.errors;
    std::vector<std::string> expected = OrderStart;
    expected.push_back(c.ending);
    expected.insert(expected.end(), OrderEnd.begin(), OrderEnd.end());
    EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
  }
}

struct StartCase {
  const char* program;
  const char* ending;
  int status;
};

// clang-format off
const StartCase StartCases[] = {
    {"start",      "Start: returns",        0},  // a plain RET onto the sentinel
    {"start_exit", "Start: ExitProcess(3)", 3},
};
// clang-format on

TEST_F(GuestLoading, AnEntryWithoutArgumentsRunsOverTheWinMainFrameAndEndsItsDlls) {
  for (const StartCase& c : StartCases) {
    SCOPED_TRACE(c.program);
    const test_support::ChildRun run = Run(c.program);
    EXPECT_EQ(run.status, c.status) << run.errors;
    std::vector<std::string> expected = {"inner.dll: attach, at start", "outer.dll: attach, at start",
                                         "outer.dll: inner.dll started before me", "Start: outer.dll says 7", c.ending};
    expected.insert(expected.end(), OrderEnd.begin(), OrderEnd.end());
    EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
  }
}

TEST_F(GuestLoading, AProgramWhoseImportedDllRefusesToStartEndsBeforeItsEntry) {
  const test_support::ChildRun run = Run("refused");
  EXPECT_EQ(run.status, ModuleStartFailed) << run.errors;
  const std::vector<std::string> expected = {
      "refuse.dll: attach, at start",
      "refuse.dll: returning FALSE",
      "refuse.dll - DllMain returned FALSE",
      "refuse.dll: detach, by FreeLibrary",
  };
  EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
}

TEST_F(GuestLoading, ThreadDataOfTheProgramAndOfAMovedDllAndATlsCallbackAroundTheRun) {
  const test_support::ChildRun run = Run("tls");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected = {
      "tls.dll: attach, at start, counter 500",
      "tls callback: attach, at start, counter 41, handle is the program's: yes",
  };
  for (const char* check :
       {"the callback ran once before WinMain", "the executable's TLS index is 0", "the DLL's TLS index is another",
        "counter starts from the template", "counter keeps what was written", "counter lies in the slot's block",
        "the zero fill is zero", "a pointer in the template", "the DLL's counter starts from its template",
        "the DLL's counter lies in its own slot's block"})
    expected.push_back(std::string(check) + ": ok");
  expected.push_back("tls callback: detach, at process end, counter 42, handle is the program's: yes");
  expected.push_back("tls.dll: detach, at process end, counter 500");
  EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
}

TEST_F(GuestLoading, TwoMingwBuiltDllsAtOneBaseLoadByLoadLibraryAndWorkWhereTheyLie) {
  const test_support::ChildRun run = Run("mingw_twins");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected = {"mingw_a.dll: attach", "mingw_b.dll: attach", "both load: ok"};
  for (const char* dll : {"mingw_a.dll", "mingw_b.dll"})
    for (const char* check : {"exports found", "DllMain ran once", "name", "data addresses relocated"})
      expected.push_back(std::string(dll) + " " + check + ": ok");
  expected.push_back("the two lie apart: ok");
  expected.push_back("mingw_b.dll: detach");
  expected.push_back("WinMain: returns");
  expected.push_back("mingw_a.dll: detach");
  EXPECT_EQ(Joined(GuestLines(run.errors)), Joined(expected));
}

}  // namespace
