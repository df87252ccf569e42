// Structured exceptions under the real tarn binary: the handlers program's
// lines, and the three ways a program ends on an exception nothing takes.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access_words.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

constexpr int CpuException = 250;
constexpr int GuestFault = 253;

class GuestExceptions : public ::testing::Test {
 protected:
  test_support::ChildRun Run(const std::string& program) {
    test_support::ChildRun run = test_support::RunIsolatedTarn(
        TARN_BINARY, std::string(TARN_EXCEPTION_PROGRAMS) + "/" + program + ".exe", dir.path, TARN_STUB_FOLDER);
    EXPECT_TRUE(run.finished) << program << " still running at the time limit\n" << run.errors;
    return run;
  }

  test_support::TempDir dir{"tarn-exceptions"};
};

using test_support::GuestLines;

TEST_F(GuestExceptions, HandlersFixContinuePassOnUnwindAndRecoverFromEveryKindOfException) {
  const test_support::ChildRun run = Run("handlers");
  EXPECT_EQ(run.status, 0) << run.errors;
  // A write reads as access 1, unless this host's fault record cannot tell
  // (user-mode emulation), when the record says 0 as for a read.
  const std::string writeAccess = HostTellsFaultAccess() ? "1" : "0";
  const std::vector<std::string> expected = {
      // A handler points ECX somewhere readable and the load runs again.
      "fix and continue: returned 0, loaded 1234, code 0xC0000005, address at the load, access 0 at 0x00000010, "
      "chain restored",
      // The inner frame passes it on, the outer one unwinds the inner and recovers.
      "nested: inner passes, outer handles, inner unwound; returned 1, code 0xC0000005, access " + writeAccess +
          ", chain restored",
      // Continuing returns from RaiseException; more than 15 parameters are cut to 15.
      "raise: raise returned; returned 0, code 0xE0000001, flags 0, 15 parameters: 11 22 33",
      // Continuing a noncontinuable exception raises another, itself noncontinuable.
      "noncontinuable: outer handles; returned 1, then code 0xC0000025, flags 1",
      "divide by zero: returned 1, code 0xC0000094",
      "divide overflow: returned 1, code 0xC0000095",
      "invalid opcode: returned 1, code 0xC000001D",
      // The stack's last pages are opened for the handler.
      "stack overflow: returned 1, code 0xC00000FD",
      // Reported at the INT3 itself, past which the handler steps.
      "int3: returned 0, code 0x80000003, address at the INT3, context EIP at the INT3",
      "vectored: loaded 1234, code 0xC0000005, removed 1",
      "filter: loaded 1234, previous filter given back",
      // A handler WinMain registered fixes a fault inside the window procedure
      // that its SendMessage runs: the thread has one chain.
      "window procedure: returned 0, the procedure loaded 1234",
      "done: all cases ran",
  };
  EXPECT_EQ(GuestLines(run.errors), expected) << run.errors;
}

TEST_F(GuestExceptions, WhatNothingHandlesIsReportedAsBeforeWithTheRegistersOfTheException) {
  const test_support::ChildRun fault = Run("unhandled_fault");
  EXPECT_EQ(fault.status, GuestFault) << fault.errors;
  EXPECT_NE(fault.errors.find(fault_test::AsThisHostSays("tarn: guest access violation: read from 0x00000010 at EIP")),
            std::string::npos)
      << fault.errors;
  // The report's registers are the faulting load's (ECX 0x10), not the dispatcher's.
  EXPECT_NE(fault.errors.find(" ECX=00000010 "), std::string::npos) << fault.errors;

  const test_support::ChildRun raised = Run("unhandled_raise");
  EXPECT_EQ(raised.status, CpuException) << raised.errors;
  EXPECT_NE(raised.errors.find("tarn: guest exception 0xE0000003 (RaiseException), not handled at EIP 0x"),
            std::string::npos)
      << raised.errors;
}

// The window procedure's run sits on host frames of the SendMessage that
// started it; going on in the sender's frames from inside it would leave
// them behind, so it is refused with a report rather than run wrong.
TEST_F(GuestExceptions, AContinueIntoTheFramesOfTheRunAProcedureNestsInIsReported) {
  const test_support::ChildRun run = Run("continue_outside");
  EXPECT_EQ(run.status, CpuException) << run.errors;
  EXPECT_NE(run.errors.find("in the frames of an outer run"), std::string::npos) << run.errors;
}

TEST_F(GuestExceptions, AFilterThatExecutesItsHandlerEndsTheProcessWithTheExceptionsCode) {
  const test_support::ChildRun run = Run("filter_ends");
  EXPECT_EQ(run.status, 0x94) << run.errors;  // STATUS_INTEGER_DIVIDE_BY_ZERO, as an exit status keeps it
  EXPECT_EQ(run.errors.find("tarn: "), std::string::npos) << run.errors;
}

}  // namespace
