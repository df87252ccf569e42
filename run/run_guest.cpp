// The guest run driver: a standard-call WinMain frame under the sentinel,
// then one instruction per RunSlice until the guest returns to it.
#include "run/run_guest.h"

#include "cpu/cpu_state.h"
#include "cpu/stack.h"
#include "cpu/step.h"
#include "fpu/fpu_state.h"
#include "loader/debug_trace.h"
#include "loader/module_start.h"
#include "run/guest_exceptions.h"
#include "run/guest_fault.h"
#include "run/instruction_count.h"
#include "run/thread_block.h"

HINSTANCE HostInstance = nullptr;
const uint32_t EmptyCommandLine = 0;

namespace {
constexpr uint32_t ShowCommand = 5;  // SW_SHOW
constexpr uint32_t PageMask = 0xFFF;

// A context on a stack of its own and on the thread block.
bool StartThreadContext(CpuState& cpu, uint32_t stackSize) {
  ResetCpu(cpu);
  FpuInit(cpu.Fpu);
  if (AllocateStack(cpu, stackSize) && EnterGuestThread(cpu)) return true;
  ReleaseCpuMemory(cpu);
  return false;
}

// The main run's context from its start to its end: module entries that run
// outside its steps (before its entry, after its return) run on its stack.
CpuState* MainRun = nullptr;

uint32_t ModuleProcedureSentinel();

// A DllMain or TLS callback: inside a run nested on the running context, as
// a window procedure is; outside every run on the main run's stack.
bool CallModuleProcedure(uint32_t proc, uint32_t handle, uint32_t reason, uint32_t reserved, uint32_t& result) {
  CpuState cpu{};
  if (RunningGuest == nullptr && MainRun != nullptr) {
    ResetCpu(cpu);
    FpuInit(cpu.Fpu);
    ShareStack(cpu, *MainRun);
  } else if (!StartProcedureContext(cpu)) {
    return false;
  }
  CallToSentinel(cpu, proc, ModuleProcedureSentinel(), {handle, reason, reserved});
  result = cpu.Gpr[EAX];
  ReleaseCpuMemory(cpu);
  return true;
}

uint32_t ModuleProcedureSentinel() { return GuestAddress(reinterpret_cast<const void*>(&CallModuleProcedure)); }

constexpr GuestThreadHooks ThreadHooks{CallModuleProcedure, TakeModuleTlsSlot, ReleaseModuleTlsSlot};
}  // namespace

uint32_t MainStackSize(uint32_t stackReserve) {
  if (stackReserve == 0) return DefaultStackSize;
  if (stackReserve < SmallestStackSize) return SmallestStackSize;
  if (stackReserve > LargestStackSize) return LargestStackSize;
  return (stackReserve + PageMask) & ~PageMask;
}

uint32_t SentinelReturn() { return GuestAddress(reinterpret_cast<const void*>(&RunGuest)); }

uint32_t RunGuest(GuestModule& module) {
  InstallGuestFaultHandler();  // WinMain has done so already; a test calling us directly has not
  CpuState cpu{};              // stack and FS block empty, so teardown knows what to free
  const uint32_t stackSize = MainStackSize(module.stackReserve);
  if (!StartThreadContext(cpu, stackSize)) {
    // Running on a null stack would scribble below address 0.
    DebugTrace(u"%s - no memory for the guest's stack of %u bytes and its thread block; the program does not run\n",
               module.name, stackSize);
    return ExitNotStarted;
  }
  SetProcessImage(module);
  ArmStackOverflowReserve(cpu);
  cpu.Eip = module.entryPoint;
  // A WinMain frame. A C runtime's start-up, which takes no arguments, finds
  // the sentinel as its return address all the same, and the rest is only
  // stack to it.
  Push32(cpu, ShowCommand);
  Push32(cpu, GuestAddress(&EmptyCommandLine));
  Push32(cpu, 0);  // previous instance
  Push32(cpu, ModuleHandle(&module));
  const uint32_t sentinel = SentinelReturn();
  Push32(cpu, sentinel);
  // The DLLs and the executable's TLS start before the entry, on its stack.
  MainRun = &cpu;
  InstallGuestThreadHooks(&ThreadHooks);
  if (!StartLoadedModules(0, true)) {
    // As Windows ends a process whose DLL refuses to start: before its entry.
    ReportInstructionCount();
    TerminateProcess(GetCurrentProcess(), ExitNotStarted);
  }
  // Only EIP ends the run: a guest returning with a plain RET leaves its
  // arguments behind and is done all the same.
  RunToSentinel(cpu, sentinel);
  EndAllModules();
  InstallGuestThreadHooks(nullptr);
  MainRun = nullptr;
  ReportInstructionCount();
  const uint32_t result = cpu.Gpr[EAX];
  ReleaseCpuMemory(cpu);
  return result;
}

bool StartProcedureContext(CpuState& cpu) {
  // The context whose service trap the host is in: the procedure runs on
  // its stack, as on Windows.
  if (const CpuState* outer = RunningGuest) {
    ResetCpu(cpu);
    FpuInit(cpu.Fpu);
    ShareStack(cpu, *outer);
    return true;
  }
  return StartThreadContext(cpu, DefaultStackSize);
}

void CallToSentinel(CpuState& cpu, uint32_t proc, uint32_t sentinel, std::initializer_list<uint32_t> arguments) {
  for (auto argument = std::rbegin(arguments); argument != std::rend(arguments); ++argument) Push32(cpu, *argument);
  Push32(cpu, sentinel);
  cpu.Eip = proc;
  RunToSentinel(cpu, sentinel);
}

void RunToSentinel(CpuState& cpu, uint32_t sentinel) {
  GuestRunScope running(cpu);  // a fault in here is the guest's; a nested run gives the outer one back
  // An instruction's fault comes back here (the step abandoned, EIP still
  // at the instruction), for the guest's handlers; the run then goes on.
  running.entryEsp = cpu.Gpr[ESP];
  if (setjmp(running.resume) != 0) DeliverCaughtFault(cpu);
  running.resumable = true;
  if (InstructionCountingEnabled()) {
    // A loop of its own, so that the normal one stays as tight as it is. The
    // count goes up before the step: a step that ends the process through
    // the exit service is counted too.
    while (cpu.Eip != sentinel) {
      ++GuestInstructions;
      RunSlice(cpu);
    }
  } else {
    RunUntilEip(cpu, sentinel);  // RunSlice by RunSlice, the step inline
  }
}
