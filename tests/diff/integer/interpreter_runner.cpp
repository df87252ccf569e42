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

// The scratch page is already prepared.
RunResult RunPrepared(const MachineState& initial, uint32_t codeEnd) {
  CpuState cpu;
  StartInterpreterCpu(cpu, DIFF_CODE_BASE);
  std::memcpy(cpu.Gpr, initial.gpr, sizeof cpu.Gpr);
  cpu.Eflags = initial.eflags;
  cpu.DirectionStep = (initial.eflags & FlagDF) ? -1 : 1;

  RunResult result;
  static_cast<RunEnd&>(result) = StepToEnd(cpu, DIFF_CODE_BASE, codeEnd, StepBound);
  std::memcpy(result.gpr, cpu.Gpr, sizeof result.gpr);
  result.eflags = cpu.Eflags;
  std::memcpy(result.scratch, GuestPointer(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
  ReleaseCpuMemory(cpu);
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
