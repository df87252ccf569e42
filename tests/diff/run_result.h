// What one run starts from and what it ends with, for the native CPU and the
// interpreter alike.
#pragma once

#include <cstdint>

#include "tests/diff/native_layout.h"

struct MachineState {
  uint32_t gpr[8];  // x86 register order: EAX ECX EDX EBX ESP EBP ESI EDI
  uint32_t eflags;
};

enum class Outcome : uint32_t {
  Completed,  // EIP reached the end of the instruction bytes
  Faulted,    // native: a signal; interpreter: an exception was recorded
  Runaway,    // native: the time limit; interpreter: the step bound
  LeftCode,   // interpreter: EIP went outside the instruction bytes
  Crashed,    // interpreter: the host process took a signal inside it
};

struct RunResult {
  Outcome outcome = Outcome::Completed;
  int signal = 0;                // Faulted natively, or Crashed
  uint32_t faultAddress = 0;     // the address a SIGSEGV or SIGBUS names
  uint32_t exceptionVector = 0;  // Faulted in the interpreter
  uint32_t steps = 0;            // interpreter calls of RunSlice
  uint32_t gpr[8] = {};
  uint32_t eip = 0;
  uint32_t eflags = 0;
  uint8_t scratch[DIFF_SCRATCH_SIZE] = {};
};

const char* OutcomeName(Outcome outcome);
