// libFuzzer target for the instruction decoder and the x87 escapes: an input
// is x86 code, copied to a fixed code area and stepped with StepInstruction
// on a context whose registers, stack and FS block point into a large
// scratch region. Before each step the harness checks that the instruction
// can only reach the sandbox and stops the run otherwise, so every crash or
// sanitizer report is the interpreter's own.
//   fuzz_decoder -max_len=4096 CORPUS
//
// The divide error, BOUND and HLT paths end the process by design (their
// step routines call EndGuest): the run stops as soon as the step routine is
// no longer StepInstruction, before anything would call them.
//
// The service trap reaches this program's own handler, which it installs
// behind the trap; the program links no services: the real ones take
// pointers and handles of any kind from the guest stack, drive the window
// system, write files and end the process, none of which a sandbox of
// scratch memory can contain. The trap's own side (the number, EIP past it)
// is fuzzed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"
#include "cpu/service_trap.h"
#include "cpu/step.h"
#include "fpu/fpu_state.h"
#include "tests/fuzz/decoder_reach.h"
#include "tests/fuzz/decoder_sandbox.h"

namespace {

// Enough for loops and REP chunks to go round a few times, few enough that
// an input that never ends costs little.
constexpr uint32_t StepLimit = 1000;

uint32_t TrapCount = 0;

int CountTrap(CpuState& cpu, uint32_t serviceNumber) {
  ++TrapCount;
  // A service leaves its result in EAX; the trap's caller must cope with any.
  cpu.Gpr[EAX] = serviceNumber ^ TrapCount;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!MapSandbox()) std::abort();
  InstallServiceHandler(CountTrap);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > SandboxMaxInput) return -1;
  ResetSandbox(data, static_cast<uint32_t>(size));

  CpuState cpu;
  InitCpu(cpu);
  FpuInit(cpu.Fpu);
  void* ownFs = cpu.FsBlock;
  cpu.FsBlock = reinterpret_cast<void*>(static_cast<uintptr_t>(SandboxFsBase));
  for (uint32_t r = 0; r < 8; ++r) cpu.Gpr[r] = SandboxRegisters + (r == ESP ? 0 : 0x100 * r);
  cpu.Eip = SandboxCodeBase;
  LazyFlags.Kind = FlagsCurrent;

  for (uint32_t step = 0; step < StepLimit && cpu.Step == StepInstruction; ++step) {
    if (!StaysInSandbox(cpu)) break;
    StepInstruction(cpu);
  }

  cpu.FsBlock = ownFs;
  ReleaseCpuMemory(cpu);
  return 0;
}
