// Runs a piece of code with the faults of x86 code turned into a result:
// a native instruction that divides by zero, or an interpreter that touches
// an unmapped address, must fail its case, not kill the test program.
#pragma once

#include <cstdint>

#include "tests/diff/common/run_end.h"

struct FaultInfo {
  int signal = 0;        // SIGSEGV SIGBUS SIGFPE SIGILL SIGTRAP, or SIGVTALRM for the time limit
  uint32_t address = 0;  // what a SIGSEGV or SIGBUS names
  uint32_t eip = 0;      // where the signal struck
  uint32_t gpr[8] = {};  // the registers at that point, in x86 order
  uint32_t eflags = 0;
};

// Calls body(context). Returns true when it returned; false when a signal or
// the time limit stopped it, with the details in fault. Not reentrant.
bool RunGuarded(void (*body)(void*), void* context, uint32_t timeoutMs, FaultInfo& fault);

// Calls enter() (code at a fixed address that returns) under the guard with
// the time limit of a native run. Completed with EIP at codeEnd when it
// returns; otherwise Faulted, or Runaway for the time limit, at the EIP the
// signal struck, with the registers of that point in fault.
RunEnd RunNativeGuarded(void (*enter)(), uint32_t codeEnd, FaultInfo& fault);

// "SIGFPE" and the like.
const char* SignalName(int signal);
