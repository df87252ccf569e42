#include "tests/diff/common/run_end.h"

#include <signal.h>

#include "tests/diff/common/fault_guard.h"
#include "tests/diff/common/report_text.h"

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Completed: return "completed";
    case Outcome::Faulted: return "faulted";
    case Outcome::Runaway: return "ran away";
    case Outcome::LeftCode: return "left the code";
    case Outcome::Crashed: return "crashed";
  }
  return "?";
}

std::string DescribeEnd(const RunEnd& end, bool native) {
  std::string text;
  switch (end.outcome) {
    case Outcome::Completed: Append(text, "completed"); break;
    case Outcome::Faulted:
      if (native) {
        Append(text, "faulted with %s at EIP 0x%08X", SignalName(end.signal), end.eip);
        if (end.signal == SIGSEGV || end.signal == SIGBUS) Append(text, " (address 0x%08X)", end.faultAddress);
      } else {
        Append(text, "recorded exception vector %u at EIP 0x%08X", end.exceptionVector, end.eip);
      }
      break;
    case Outcome::Runaway:
      if (native)
        Append(text, "ran past the time limit at EIP 0x%08X", end.eip);
      else
        Append(text, "did not reach the end within %u steps (EIP 0x%08X)", end.steps, end.eip);
      break;
    case Outcome::LeftCode:
      Append(text, "left the instruction bytes for EIP 0x%08X after %u steps", end.eip, end.steps);
      break;
    case Outcome::Crashed:
      Append(text, "crashed the test process with %s (address 0x%08X) at guest EIP 0x%08X", SignalName(end.signal),
             end.faultAddress, end.eip);
      break;
  }
  return text;
}

bool SameOutcome(const RunEnd& native, const RunEnd& interpreter) {
  if (native.outcome == Outcome::Completed) return interpreter.outcome == Outcome::Completed;
  if (native.outcome == Outcome::Faulted)
    return interpreter.outcome == Outcome::Faulted && SignalOfVector(interpreter.exceptionVector) == native.signal;
  return false;
}

int SignalOfVector(uint32_t vector) {
  switch (vector) {
    case 0: return SIGFPE;
    case 5: return SIGSEGV;
    case 6: return SIGILL;
    default: return 0;
  }
}
