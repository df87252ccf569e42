#include "tests/diff/integer/native_runner.h"

#include <cstring>

#include "memory/guest_memory.h"
#include "tests/diff/common/native_guard.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/native_entry.h"

namespace {

// The scratch page is already prepared.
RunResult RunPrepared(const MachineState& initial, uint32_t codeEnd) {
  std::memcpy(GuestPointer(DIFF_IN_GPR), initial.gpr, sizeof initial.gpr);
  std::memcpy(GuestPointer(DIFF_IN_EFLAGS), &initial.eflags, 4);
  uint32_t entry = DIFF_CODE_BASE;
  std::memcpy(GuestPointer(DIFF_ENTRY_ADDRESS), &entry, 4);
  // The jump that follows the bytes goes through this slot.
  uint32_t capture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&DiffCaptureNative));
  std::memcpy(GuestPointer(DIFF_CAPTURE_ADDRESS), &capture, 4);

  RunResult result;
  FaultInfo fault;
  static_cast<RunEnd&>(result) = RunNativeGuarded(DiffEnterNative, codeEnd, fault);
  if (result.outcome == Outcome::Completed) {
    std::memcpy(result.gpr, GuestPointer(DIFF_OUT_GPR), sizeof result.gpr);
    std::memcpy(&result.eflags, GuestPointer(DIFF_OUT_EFLAGS), 4);
  } else {
    std::memcpy(result.gpr, fault.gpr, sizeof result.gpr);
    result.eflags = fault.eflags;
  }
  std::memcpy(result.scratch, GuestPointer(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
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
