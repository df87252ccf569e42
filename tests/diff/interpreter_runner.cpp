#include "tests/diff/interpreter_runner.h"

#include <signal.h>

#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"
#include "fpu/fpu_state.h"
#include "tests/diff/diff_areas.h"
#include "tests/diff/fault_guard.h"

namespace {

// The sequences are a few instructions long; a loop that does not end in
// this many steps never will.
constexpr uint32_t StepBound = 256;
constexpr uint32_t TimeLimitMs = 2000;
// Not a vector number: tells that no exception was recorded.
constexpr uint32_t NoException = 0xFFFFFFFF;

struct Run {
  CpuState* cpu;
  uint32_t codeEnd;
  RunResult* result;
};

void StepUntilEnd(void* context) {
  Run& run = *static_cast<Run*>(context);
  CpuState& cpu = *run.cpu;
  RunResult& result = *run.result;
  for (;;) {
    if (cpu.Eip == run.codeEnd) {
      result.outcome = Outcome::Completed;
      return;
    }
    if (cpu.Eip < DIFF_CODE_BASE || cpu.Eip > run.codeEnd) {
      result.outcome = Outcome::LeftCode;
      return;
    }
    if (result.steps == StepBound) {
      result.outcome = Outcome::Runaway;
      return;
    }
    RunSlice(cpu);
    ++result.steps;
    if (cpu.ExceptionVector != NoException) {
      result.outcome = Outcome::Faulted;
      result.exceptionVector = cpu.ExceptionVector;
      return;
    }
  }
}

// The scratch page is already prepared.
RunResult RunPrepared(const MachineState& initial, uint32_t codeEnd) {
  CpuState cpu;
  InitCpu(cpu);
  FpuInit(cpu.Fpu);
  std::memcpy(cpu.Gpr, initial.gpr, sizeof cpu.Gpr);
  cpu.Eflags = initial.eflags;
  cpu.DirectionStep = (initial.eflags & FlagDF) ? -1 : 1;
  cpu.Eip = DIFF_CODE_BASE;
  cpu.ExceptionVector = NoException;
  cpu.ExceptionCode = 0;
  // An earlier run that crashed inside an instruction may have left a record.
  LazyFlags.Kind = FlagsCurrent;

  RunResult result;
  Run run = {&cpu, codeEnd, &result};
  FaultInfo fault;
  if (!RunGuarded(StepUntilEnd, &run, TimeLimitMs, fault)) {
    result.outcome = fault.signal == SIGVTALRM ? Outcome::Runaway : Outcome::Crashed;
    result.signal = fault.signal;
    result.faultAddress = fault.address;
  }
  std::memcpy(result.gpr, cpu.Gpr, sizeof result.gpr);
  result.eip = cpu.Eip;
  result.eflags = cpu.Eflags;
  std::memcpy(result.scratch, reinterpret_cast<const void*>(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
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
