// The guest's thread under the real tarn binary, each program from a fresh
// temporary folder: the thread block as a program reads it, stacks deep
// enough for ordinary programs, an overflow of such a stack, and calls of
// imports that nothing provides.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access_words.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

constexpr int GuestFault = 253;
constexpr int UnboundImport = 254;
// The stack's last pages, opened for the overflow's handlers when it
// reaches them: an overflow that nothing handles is reported there.
constexpr uint32_t OverflowReserve = 3 * 4096;
constexpr uint32_t LinkersStack = 0x100000;  // what lld-link reserves without /STACK
constexpr uint32_t CallerReach = 0x40;       // the calling function's first bytes

class GuestThread : public ::testing::Test {
 protected:
  test_support::ChildRun Run(const std::string& program) {
    test_support::ChildRun run = test_support::RunIsolatedTarn(
        TARN_BINARY, std::string(TARN_THREAD_PROGRAMS) + "/" + program + ".exe", dir.path, TARN_STUB_FOLDER);
    EXPECT_TRUE(run.finished) << program << " still running at the time limit\n" << run.errors;
    return run;
  }

  test_support::TempDir dir{"tarn-thread"};
};

using test_support::GuestLines;

using fault_test::HexAfter;

TEST_F(GuestThread, AProgramReadsTheThreadAndProcessBlocksThroughFsInWinMainAndInAProcedure) {
  const test_support::ChildRun run = Run("thread_block");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected;
  for (const char* where : {"WinMain", "window procedure"}) {
    for (const char* check : {"fs:[0x18] is the block's own address", "fs:[0] is the empty exception list",
                              "a local lies between fs:[8] and fs:[4]", "fs:[0x20] and fs:[0x24] are ids",
                              "fs:[0x2C] is an array of empty slots", "ImageBaseAddress is the module handle",
                              "ProcessHeap is GetProcessHeap's", "BeingDebugged is 0, as IsDebuggerPresent says"})
      expected.push_back(std::string(where) + ": " + check + ": ok");
    if (std::string(where) == "WinMain") expected.push_back("WinMain: the stack is what the header asks: ok");
  }
  expected.push_back("window procedure: the same thread block and stack as WinMain: ok");
  expected.push_back("window procedure: its frame is below the sender's: ok");
  EXPECT_EQ(GuestLines(run.errors), expected) << run.errors;
}

TEST_F(GuestThread, WinMainTakes200KiBAndAProcedureNestedThreeDeep50KiBEachOnTheOneStack) {
  const test_support::ChildRun run = Run("deep_stack");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> expected = {
      "WinMain: 200 KiB on the stack",
      "level 1: on the stack, below its sender's frame: yes",
      "level 2: on the stack, below its sender's frame: yes",
      "level 3: on the stack, below its sender's frame: yes",
      "level 3: array intact after the deeper levels",
      "level 2: array intact after the deeper levels",
      "level 1: array intact after the deeper levels",
      "levels run: 3",
      "WinMain: array intact",
  };
  EXPECT_EQ(GuestLines(run.errors), expected) << run.errors;
}

// An overflow lands in the guard page right below the stack the thread
// block names, whether the recursion is in WinMain or in a procedure that
// runs on the same stack.
TEST_F(GuestThread, AnOverflowOfTheFullSizedStackIsReportedInItsLastPages) {
  for (const char* program : {"overflow", "overflow_sent"}) {
    SCOPED_TRACE(program);
    const test_support::ChildRun run = Run(program);
    EXPECT_EQ(run.status, GuestFault) << run.errors;
    uint32_t limit = 0, base = 0, address = 0;
    ASSERT_TRUE(HexAfter(run.errors, "stack from 0x", limit)) << run.errors;
    ASSERT_TRUE(HexAfter(run.errors, " to 0x", base)) << run.errors;
    EXPECT_EQ(base - limit, LinkersStack);
    const std::string headline = fault_test::AsThisHostSays("tarn: guest stack overflow: write to 0x");
    ASSERT_TRUE(HexAfter(run.errors, headline, address)) << run.errors;
    EXPECT_GE(address, limit) << run.errors;
    EXPECT_LT(address, limit + OverflowReserve) << run.errors;
    EXPECT_EQ(run.errors.find("the recursion returned"), std::string::npos);
  }
}

struct UnboundCase {
  const char* program;
  const char* function;  // as the report names it
  const char* why;
};

// clang-format off
const UnboundCase UnboundCases[] = {
    {"unbound_name", "NoSuchFunction", "a function imported by name"},
    {"unbound_ordinal", "#777", "a function imported by ordinal"},
    {"unbound_name_sent", "NoSuchFunction", "the call made inside a window procedure"},
};
// clang-format on

TEST_F(GuestThread, ACallOfAnUnboundImportEndsTheProgramNamingTheImportAndItsCaller) {
  for (const UnboundCase& c : UnboundCases) {
    SCOPED_TRACE(c.why);
    const test_support::ChildRun run = Run(c.program);
    EXPECT_EQ(run.status, UnboundImport) << run.errors;
    const std::string program = std::string(c.program) + ".exe";
    // The loader's line stays, and the end is one line of its own.
    EXPECT_NE(run.errors.find(program + " - can't find proc " + c.function + " in kernel32.dll\n"), std::string::npos)
        << run.errors;
    const std::string report =
        "tarn: " + program + " called " + c.function + " in kernel32.dll, which is not provided (return address 0x";
    uint32_t returnAddress = 0, caller = 0;
    ASSERT_TRUE(HexAfter(run.errors, report, returnAddress)) << run.errors;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X)\n", static_cast<unsigned>(returnAddress));
    EXPECT_NE(run.errors.find(report + hex), std::string::npos) << "the line ends with the address\n" << run.errors;
    ASSERT_TRUE(HexAfter(run.errors, "calling from 0x", caller)) << run.errors;
    EXPECT_GT(returnAddress, caller) << "the call returns into the function that made it";
    EXPECT_LT(returnAddress, caller + CallerReach);
    EXPECT_EQ(run.errors.find("tarn: "), run.errors.rfind("tarn: ")) << "one line\n" << run.errors;
    EXPECT_EQ(run.errors.find("the call returned"), std::string::npos);
  }
}

}  // namespace
