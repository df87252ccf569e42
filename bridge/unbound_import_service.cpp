// The service of the thunks that unbound imports are bound to: the program
// called a function that nothing provides, and it ends saying which.
#include "bridge/service_tables.h"
#include "loader/debug_trace.h"
#include "loader/unbound_imports.h"
#include "platform/winapi.h"

void UnboundImportService(CpuState& cpu, uint32_t) {
  // The trap is the thunk's first instruction, and EIP still holds it.
  const UnboundImport* import = FindUnboundImport(cpu.Eip);
  // A trap of this number anywhere else is a number like any unserved one.
  if (import == nullptr) return;
  // The thunk is called, so [ESP] is where the caller goes on.
  DebugTrace(u"tarn: %s called %S in %S, which is not provided (return address 0x%08X)\n", import->importer.c_str(),
             import->function.c_str(), import->dll.c_str(), static_cast<unsigned>(MemRead32(cpu.Gpr[ESP])));
  TerminateProcess(GetCurrentProcess(), ExitUnboundImport);
}
