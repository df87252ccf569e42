#include "tests/diff/native_runner.h"

#include <signal.h>

#include <cstring>

#include "tests/diff/diff_areas.h"
#include "tests/diff/fault_guard.h"
#include "tests/diff/native_entry.h"

namespace {

// Long enough for any sequence of a few instructions by many orders of
// magnitude; short enough that a runaway case fails quickly.
constexpr uint32_t TimeLimitMs = 500;

void* At(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

void EnterNative(void*) { DiffEnterNative(); }

// The scratch page is already prepared.
RunResult RunPrepared(const MachineState& initial, uint32_t codeEnd) {
  std::memcpy(At(DIFF_IN_GPR), initial.gpr, sizeof initial.gpr);
  std::memcpy(At(DIFF_IN_EFLAGS), &initial.eflags, 4);
  uint32_t entry = DIFF_CODE_BASE;
  std::memcpy(At(DIFF_ENTRY_ADDRESS), &entry, 4);

  RunResult result;
  FaultInfo fault;
  if (RunGuarded(EnterNative, nullptr, TimeLimitMs, fault)) {
    result.outcome = Outcome::Completed;
    std::memcpy(result.gpr, At(DIFF_OUT_GPR), sizeof result.gpr);
    std::memcpy(&result.eflags, At(DIFF_OUT_EFLAGS), 4);
    result.eip = codeEnd;
  } else {
    result.outcome = fault.signal == SIGVTALRM ? Outcome::Runaway : Outcome::Faulted;
    result.signal = fault.signal;
    result.faultAddress = fault.address;
    std::memcpy(result.gpr, fault.gpr, sizeof result.gpr);
    result.eflags = fault.eflags;
    result.eip = fault.eip;
  }
  std::memcpy(result.scratch, At(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
  return result;
}

}  // namespace

RunResult RunNative(const MachineState& initial, uint32_t codeEnd, uint32_t scratchSeed) {
  FillScratch(scratchSeed);
  return RunPrepared(initial, codeEnd);
}

RunResult RunNativeOnScratch(const MachineState& initial, uint32_t codeEnd, const uint8_t* scratchImage) {
  LoadScratch(scratchImage);
  return RunPrepared(initial, codeEnd);
}
