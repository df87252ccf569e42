// Runs a piece of code with the faults of x86 code turned into a result:
// a native instruction that divides by zero, or an interpreter that touches
// an unmapped address, must fail its case, not kill the test program. This
// part builds on every host; native_guard adds what running x86 code
// natively needs.
#pragma once

#include <signal.h>

#include <cstdint>

struct FaultInfo {
  int signal = 0;        // SIGSEGV SIGBUS SIGFPE SIGILL SIGTRAP, or SIGVTALRM for the time limit
  uint32_t address = 0;  // what a SIGSEGV or SIGBUS names
  // Native runs only: where the signal struck and the registers at that
  // point, in x86 order.
  uint32_t eip = 0;
  uint32_t gpr[8] = {};
  uint32_t eflags = 0;
};

// Calls body(context). Returns true when it returned; false when a signal or
// the time limit stopped it, with the details in fault. Not reentrant.
bool RunGuarded(void (*body)(void*), void* context, uint32_t timeoutMs, FaultInfo& fault);

// What the native runners add to the guard: the handler the kernel calls
// (it must set the host's flags right before C++ runs and then go on to
// DiffOnSignal), the registers read from the signal's context, and the
// host's flags reset after a fault.
struct NativeGuardHooks {
  void (*entry)(int signal, siginfo_t* info, void* context);
  void (*readContext)(const void* context, FaultInfo& fault);
  void (*afterFault)();
};
void UseNativeGuardHooks(const NativeGuardHooks& hooks);

// "SIGFPE" and the like.
const char* SignalName(int signal);
