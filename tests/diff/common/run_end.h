// How one run of instruction bytes ended, natively or in the interpreter:
// the part of a result every differential suite shares.
#pragma once

#include <cstdint>
#include <string>

enum class Outcome : uint32_t {
  Completed,  // EIP reached the end of the instruction bytes
  Faulted,    // native: a signal; interpreter: an exception was recorded
  Runaway,    // native: the time limit; interpreter: the step bound
  LeftCode,   // interpreter: EIP went outside the instruction bytes
  Crashed,    // interpreter: the host process took a signal inside it
};

struct RunEnd {
  Outcome outcome = Outcome::Completed;
  int signal = 0;                // Faulted natively, or Crashed
  uint32_t faultAddress = 0;     // the address a SIGSEGV or SIGBUS names
  uint32_t exceptionVector = 0;  // Faulted in the interpreter
  uint32_t steps = 0;            // interpreter calls of RunSlice
  uint32_t eip = 0;              // where the run stopped
};

const char* OutcomeName(Outcome outcome);

// "faulted with SIGFPE at EIP 0x00700007" and the like, for a report; native
// tells which of the two runs the end belongs to.
std::string DescribeEnd(const RunEnd& end, bool native);

// Both completed, or both faulted with the signal Linux raises for the
// exception the interpreter recorded.
bool SameOutcome(const RunEnd& native, const RunEnd& interpreter);

// The signal Linux raises for the exceptions the interpreter records: a divide
// error is SIGFPE, a failed BOUND is SIGSEGV, an invalid opcode SIGILL. 0 for
// any other vector.
int SignalOfVector(uint32_t vector);
