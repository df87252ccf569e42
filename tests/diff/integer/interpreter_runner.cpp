#include "tests/diff/integer/interpreter_runner.h"

#include <cstring>

#include "cpu/cpu_state.h"
#include "memory/guest_memory.h"
#include "tests/diff/common/interpreter_steps.h"
#include "tests/diff/integer/diff_areas.h"

namespace {

// The sequences are a few instructions long; a loop that does not end in
// this many steps never will.
constexpr uint32_t StepBound = 256;

void StartAt(CpuState& cpu, const MachineState& initial) {
  StartInterpreterCpu(cpu, DIFF_CODE_BASE);
  std::memcpy(cpu.Gpr, initial.gpr, sizeof cpu.Gpr);
  cpu.Eflags = initial.eflags;
  cpu.DirectionStep = (initial.eflags & FlagDF) ? -1 : 1;
}

// A run that single steps completed runs again in the step's loop, from
// the same registers and scratch page, and must end in the same state.
bool LoopDiffers(const MachineState& initial, uint32_t codeEnd, const uint8_t* scratchBefore,
                 const RunResult& stepped) {
  LoadScratch(scratchBefore);
  CpuState cpu;
  StartAt(cpu, initial);
  const bool ended = LoopToEnd(cpu, codeEnd);
  const bool differs = !ended || cpu.Eip != stepped.eip ||
                       std::memcmp(cpu.Gpr, stepped.gpr, sizeof cpu.Gpr) != 0 || cpu.Eflags != stepped.eflags ||
                       std::memcmp(GuestPointer(DIFF_SCRATCH_BASE), stepped.scratch, DIFF_SCRATCH_SIZE) != 0;
  ReleaseCpuMemory(cpu);
  return differs;
}

// The scratch page is already prepared.
RunResult RunPrepared(const MachineState& initial, uint32_t codeEnd) {
  static uint8_t scratchBefore[DIFF_SCRATCH_SIZE];
  std::memcpy(scratchBefore, GuestPointer(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
  CpuState cpu;
  StartAt(cpu, initial);

  RunResult result;
  static_cast<RunEnd&>(result) = StepToEnd(cpu, DIFF_CODE_BASE, codeEnd, StepBound);
  std::memcpy(result.gpr, cpu.Gpr, sizeof result.gpr);
  result.eflags = cpu.Eflags;
  std::memcpy(result.scratch, GuestPointer(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
  ReleaseCpuMemory(cpu);
  if (result.outcome == Outcome::Completed) {
    result.loopDiffers = LoopDiffers(initial, codeEnd, scratchBefore, result);
    // The scratch page as the stepped run left it, for what compares it next.
    LoadScratch(result.scratch);
  }
  return result;
}

}  // namespace

RunResult RunInterpreter(const MachineState& initial, uint32_t codeEnd, uint32_t scratchSeed) {
  FillScratch(scratchSeed);
  return RunPrepared(initial, codeEnd);
}

RunResult RunInterpreterOnScratch(const MachineState& initial, uint32_t codeEnd, const uint8_t* scratchImage) {
  LoadScratch(scratchImage);
  return RunPrepared(initial, codeEnd);
}
