// The fault guard around x86 code run natively: its registers at a fault
// come from the signal's context, and the host's flags are set right again
// before C++ runs on. x86 hosts only.
#pragma once

#include <cstdint>

#include "tests/diff/common/fault_guard.h"
#include "tests/diff/common/run_end.h"

// Calls enter() (code at a fixed address that returns) under the guard with
// the time limit of a native run. Completed with EIP at codeEnd when it
// returns; otherwise Faulted, or Runaway for the time limit, at the EIP the
// signal struck, with the registers of that point in fault.
RunEnd RunNativeGuarded(void (*enter)(), uint32_t codeEnd, FaultInfo& fault);
