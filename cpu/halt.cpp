#include "cpu/far_transfer.h"

#include "cpu/guest_stop.h"

// A halted context is a state, not a loop: RunSlice calls HaltStep, which
// ends the halt once EIP has left HaltEip or HaltWake is set. No interrupt
// exists and nothing runs beside a waiting context, so a context that is
// still waiting when its driver steps it can never be woken: the guest ends
// with a report instead of spinning for ever.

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
    RepChunk = 0;
    EndGuest(cpu, "guest halted (HLT) with nothing to wake it", ExitGuestHalted);
  }
  // This call only ends the halt; the next one executes guest code.
  cpu.Step = cpu.HaltSavedStep;
  return 0;
}
