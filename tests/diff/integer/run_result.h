// What one run starts from and what it ends with, for the native CPU and the
// interpreter alike.
#pragma once

#include <cstdint>

#include "tests/diff/common/run_end.h"
#include "tests/diff/integer/native_layout.h"

struct MachineState {
  uint32_t gpr[8];  // x86 register order: EAX ECX EDX EBX ESP EBP ESI EDI
  uint32_t eflags;
};

// The end of the run, and the registers and scratch page it left.
struct RunResult : RunEnd {
  uint32_t gpr[8] = {};
  uint32_t eflags = 0;
  uint8_t scratch[DIFF_SCRATCH_SIZE] = {};
  // Interpreter: the step's loop, run again from the same start, ended in
  // another state than single steps did.
  bool loopDiffers = false;
};
