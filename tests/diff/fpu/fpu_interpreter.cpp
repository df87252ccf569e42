#include <cstring>

#include "cpu/cpu_state.h"
#include "memory/guest_memory.h"
#include "tests/diff/common/interpreter_steps.h"
#include "tests/diff/fpu/fpu_runners.h"

namespace {

// A sequence is some twenty instructions without a branch.
constexpr uint32_t StepBound = 64;

}  // namespace

FpuRunResult RunFpuInterpreter(uint32_t end) {
  CpuState cpu;
  StartInterpreterCpu(cpu, FpuSequenceBase);
  FpuRunResult result;
  static_cast<RunEnd&>(result) = StepToEnd(cpu, FpuSequenceBase, end, StepBound);
  std::memcpy(result.data, GuestPointer(FpuDataBase), FpuCompareSize);
  ReleaseCpuMemory(cpu);
  return result;
}
