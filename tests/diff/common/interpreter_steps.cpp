#include "tests/diff/common/interpreter_steps.h"

#include <signal.h>

#include "cpu/lazy_flags.h"
#include "cpu/step.h"
#include "fpu/fpu_state.h"
#include "tests/diff/common/fault_guard.h"

namespace {

// Of CPU time: a case that needs more has run away.
constexpr uint32_t TimeLimitMs = 2000;
// Not a vector number: tells that no exception was recorded.
constexpr uint32_t NoException = 0xFFFFFFFF;

struct Run {
  CpuState* cpu;
  uint32_t codeBase;
  uint32_t codeEnd;
  uint32_t stepBound;
  RunEnd* end;
};

void StepUntilEnd(void* context) {
  Run& run = *static_cast<Run*>(context);
  CpuState& cpu = *run.cpu;
  RunEnd& end = *run.end;
  for (;;) {
    if (cpu.Eip == run.codeEnd) {
      end.outcome = Outcome::Completed;
      return;
    }
    if (cpu.Eip < run.codeBase || cpu.Eip > run.codeEnd) {
      end.outcome = Outcome::LeftCode;
      return;
    }
    if (end.steps == run.stepBound) {
      end.outcome = Outcome::Runaway;
      return;
    }
    RunSlice(cpu);
    ++end.steps;
    if (cpu.ExceptionVector != NoException) {
      end.outcome = Outcome::Faulted;
      end.exceptionVector = cpu.ExceptionVector;
      return;
    }
  }
}

}  // namespace

void StartInterpreterCpu(CpuState& cpu, uint32_t eip) {
  InitCpu(cpu);
  FpuInit(cpu.Fpu);
  cpu.Eip = eip;
  cpu.ExceptionVector = NoException;
  cpu.ExceptionCode = 0;
  LazyFlags.Kind = FlagsCurrent;
}

RunEnd StepToEnd(CpuState& cpu, uint32_t codeBase, uint32_t codeEnd, uint32_t stepBound) {
  RunEnd end;
  Run run = {&cpu, codeBase, codeEnd, stepBound, &end};
  FaultInfo fault;
  if (!RunGuarded(StepUntilEnd, &run, TimeLimitMs, fault)) {
    end.outcome = fault.signal == SIGVTALRM ? Outcome::Runaway : Outcome::Crashed;
    end.signal = fault.signal;
    end.faultAddress = fault.address;
  }
  end.eip = cpu.Eip;
  return end;
}

namespace {

struct Loop {
  CpuState* cpu;
  uint32_t codeEnd;
};

void LoopUntilEnd(void* context) {
  Loop& loop = *static_cast<Loop*>(context);
  RunUntilEip(*loop.cpu, loop.codeEnd);
}

}  // namespace

bool LoopToEnd(CpuState& cpu, uint32_t codeEnd) {
  Loop loop = {&cpu, codeEnd};
  FaultInfo fault;
  return RunGuarded(LoopUntilEnd, &loop, TimeLimitMs, fault);
}
