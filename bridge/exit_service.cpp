// The exit service: the guest's ExitProcess ends the host process at once,
// with the guest's code once the DLLs have heard of it (DLL_PROCESS_DETACH);
// no teardown of the run or of WinMain follows.
#include "bridge/service_tables.h"
#include "loader/module_start.h"
#include "platform/winapi.h"
#include "run/instruction_count.h"

namespace {
// What GetCurrentProcess returns on the host platform.
const HANDLE CurrentProcess = reinterpret_cast<HANDLE>(0x42);
}  // namespace

void ExitService(CpuState& cpu, uint32_t) {
  EndAllModules();
  // The run driver's own report is never reached on this way out.
  ReportInstructionCount();
  TerminateProcess(CurrentProcess, ServiceArgument(cpu, 1));
  // EAX is not written: TerminateProcess does not come back for this handle.
}
