#include <cstdio>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"
#include "fpu/fpu_state.h"
#include "tests/fpu_diff/fpu_runners.h"

namespace {

// A sequence is some twenty instructions without a branch.
constexpr uint32_t StepBound = 64;
// Not a vector number: no exception was recorded.
constexpr uint32_t NoException = 0xFFFFFFFF;

std::string Problem(const char* what, uint32_t eip) {
  char text[96];
  std::snprintf(text, sizeof text, "%s at EIP 0x%08X", what, eip);
  return text;
}

}  // namespace

FpuRunResult RunFpuInterpreter(uint32_t end) {
  CpuState cpu;
  InitCpu(cpu);
  FpuInit(cpu.Fpu);
  cpu.Eip = FpuSequenceBase;
  cpu.ExceptionVector = NoException;
  cpu.ExceptionCode = 0;
  LazyFlags.Kind = FlagsCurrent;

  FpuRunResult result;
  for (uint32_t steps = 0;; ++steps) {
    if (cpu.Eip == end) {
      result.completed = true;
      break;
    }
    if (cpu.Eip < FpuSequenceBase || cpu.Eip > end) {
      result.problem = Problem("left the sequence", cpu.Eip);
      break;
    }
    if (steps == StepBound) {
      result.problem = Problem("still running after the step bound", cpu.Eip);
      break;
    }
    RunSlice(cpu);
    if (cpu.ExceptionVector != NoException) {
      result.problem = Problem("recorded an exception", cpu.Eip);
      break;
    }
  }
  std::memcpy(result.data, reinterpret_cast<const void*>(static_cast<uintptr_t>(FpuDataBase)), FpuCompareSize);
  ReleaseCpuMemory(cpu);
  return result;
}
