// Guest access violations. A SIGSEGV or SIGBUS while a guest run is active
// is the guest's doing (an instruction's operand or fetch, or a service that
// follows a guest pointer). A fault of an instruction, in a run that can
// resume, goes to the guest's exception handlers; any other, or one that no
// handler takes, ends the guest with a report and a status of its own. One
// outside every run is a host bug, reported as such, and aborts.
#pragma once

#include <setjmp.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"
#include "run/guest_exceptions.h"

// The context being stepped: the innermost run's. Null outside every run.
extern CpuState* RunningGuest;

struct GuestRunScope;
// The innermost run's scope, whose resume point a guest fault jumps to.
extern GuestRunScope* RunningScope;

// Makes `cpu` the running context for one run and gives the outer run its
// context back when the run returns. The handler reads only these pointers,
// so the step itself pays nothing for fault reports. The fences keep the
// compiler from dropping or moving the stores, which only the handler reads.
// A run that sets `resume` with setjmp and then `resumable` gets its
// instructions' faults back there, with the fault waiting in CaughtFault.
struct GuestRunScope {
  explicit GuestRunScope(CpuState& cpu) : outer(RunningGuest), outerScope(RunningScope), cpu(&cpu) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    RunningGuest = &cpu;
    RunningScope = this;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~GuestRunScope() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    RunningGuest = outer;
    RunningScope = outerScope;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  GuestRunScope(const GuestRunScope&) = delete;
  GuestRunScope& operator=(const GuestRunScope&) = delete;
  CpuState* outer;
  GuestRunScope* outerScope;
  CpuState* cpu;
  uint32_t entryEsp = 0;  // ESP as the run began: the frames above it are outer runs'
  jmp_buf resume;
  volatile bool resumable = false;
};

// The report of an exception that nothing handled, with the registers of
// `cpu`, and the end of the process with the report's status.
[[noreturn]] void ReportUnhandled(const CpuState& cpu, const UnhandledReport& report);

// After a jump to a run's resume point: hands the caught fault to the
// guest's handlers, or reports it and ends the process.
void DeliverCaughtFault(CpuState& cpu);

// What the host's fault record says about the access.
enum class FaultAccess { Read, Write, Unknown };

// Whether this host's fault record says if an access was a read or a write
// (a kernel does; user-mode emulation may not, and the reports then say
// "read or write (the host cannot tell which) at"). Found once by a fault.
bool HostTellsFaultAccess();

// Installs the handler for SIGSEGV and SIGBUS, on a stack of its own so that
// an exhausted host stack still reports. Later calls do nothing.
void InstallGuestFaultHandler();

// The first line of a guest fault's report, without "tarn: " and the EIP
// (FormatGuestStop adds both), e.g. "guest access violation: write to
// 0x00000000" or "guest stack overflow: write to 0x0012EFFC". `hostStack`
// is the host's stack pointer at the fault (0 when unknown).
size_t DescribeGuestFault(const CpuState& cpu, uint32_t address, FaultAccess access, uint32_t hostStack, char* out,
                          size_t size);
