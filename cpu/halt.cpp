#include "cpu/far_transfer.h"

// A halted context is a state, not a loop: each RunSlice calls HaltStep,
// which returns at once until EIP leaves HaltEip or HaltWake is set.

void EnterHalt(CpuState& cpu) {
  RepChunk = 0;
  cpu.HaltEip = cpu.Eip;
  // Saving HaltStep itself would leave no routine to come back to.
  if (cpu.Step != HaltStep) cpu.HaltSavedStep = cpu.Step;
  cpu.HaltWake = 0;
  cpu.Step = HaltStep;
}

uint32_t HaltStep(CpuState& cpu) {
  if (cpu.Eip == cpu.HaltEip && cpu.HaltWake == 0) {
    // A REP string instruction after the halt starts a fresh chunk.
    RepChunk = 0;
    return 0;
  }
  // This call only ends the halt; the next one executes guest code.
  cpu.Step = cpu.HaltSavedStep;
  return 0;
}
