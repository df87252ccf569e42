// Structured exceptions: the host hands an exception to the guest, and the
// guest's dispatcher (x86 code in kernel32.dll, TarnDispatchException) walks
// the fs:[0] chain, runs the unhandled-exception filter, and comes back
// through two services: continue with a context, or report what nobody
// handled. The host builds the records the Win32 way, below the faulting
// ESP: EXCEPTION_RECORD, CONTEXT, and the dispatcher's two arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"
#include "run/exception_records.h"

// What the report says if nothing handles the exception: its first line
// without "tarn: " and the EIP, the exit status, and the host code address
// of a fault (0 for none).
struct UnhandledReport {
  char what[160] = "";
  uint32_t status = 0;
  uint32_t hostPc = 0;
};

// The exception of `cpu` as the guest will see it. The CONTEXT is taken
// from `cpu` as it stands (EIP included).
struct GuestException {
  uint32_t code = 0;
  uint32_t flags = 0;
  uint32_t address = 0;
  uint32_t parameterCount = 0;
  uint32_t parameters[ExceptionMaximumParameters] = {};
};

// Sets up the dispatcher's run: the records below ESP, EIP at the
// dispatcher. False, with `cpu` unchanged, when there is no dispatcher
// (kernel32.dll is not loaded and cannot be) or no room for the records on
// the context's stack; the caller then reports as if nothing handled it.
bool DeliverGuestException(CpuState& cpu, const GuestException& exception, const UnhandledReport& report);

// The CPU exceptions' way in (cpu/guest_stop.h DeliverException).
bool DeliverCpuException(CpuState& cpu, const char* what, uint32_t status);

// What the exception services do from inside their trap, whose end sets EIP:
// the context's next step loads the CONTEXT at `context` (copied now), or
// delivers the exception with EIP at `eip`.
void ContinueAfterTrap(CpuState& cpu, const ContextImage& context);
void RaiseAfterTrap(CpuState& cpu, const GuestException& exception, uint32_t eip);

// The Win32 exception of a CPU exception that RaiseException recorded in
// the context (vector, and for a divide error whether the divisor was 0).
GuestException ExceptionOfVector(const CpuState& cpu);

// The CONTEXT image of `cpu`, and the reverse: registers, EFLAGS (as POPF
// loads them), EIP and, when the flags say so, the x87 state.
void CaptureContext(CpuState& cpu, ContextImage& context);
void LoadContext(CpuState& cpu, const ContextImage& context);

// For the dispatcher's "nobody handled it": the report kept for the record
// at `recordAddress` with `code`, or one naming the code for an exception
// that the guest raised itself.
UnhandledReport ReportFor(uint32_t recordAddress, uint32_t code);

// The stack's lowest pages, kept inaccessible until an overflow reaches
// them: then they are opened and the overflow is delivered on them, as
// Windows keeps the last pages of a stack for its STATUS_STACK_OVERFLOW.
// A second overflow goes on into the guard page below the block, which no
// one can handle.
constexpr uint32_t StackOverflowReserve = 3 * 4096;
void ArmStackOverflowReserve(const CpuState& cpu);
bool InStackOverflowReserve(const CpuState& cpu, uint32_t address);
