// The structured-exception services: RaiseException, and the two ways the
// guest's dispatcher (kernel32.dll's own C) ends: continue with a context,
// or report what nothing handled.
#include <algorithm>

#include "bridge/service_tables.h"
#include "run/guest_exceptions.h"
#include "run/guest_fault.h"

namespace {

// RaiseException(code, flags, count, arguments): the context is the
// caller's just after the call, so that continuing returns from it.
void RaiseService(CpuState& cpu) {
  GuestException exception;
  exception.code = ServiceArgument(cpu, 1);
  exception.flags = ServiceArgument(cpu, 2) & ExceptionNoncontinuable;
  const uint32_t arguments = ServiceArgument(cpu, 4);
  // More than the record holds is cut to what it holds, as Windows does.
  exception.parameterCount =
      arguments == 0 ? 0 : std::min(ServiceArgument(cpu, 3), ExceptionMaximumParameters);
  for (uint32_t i = 0; i < exception.parameterCount; ++i) exception.parameters[i] = MemRead32(arguments + 4 * i);
  const uint32_t returnAddress = ServiceArgument(cpu, 0);
  exception.address = returnAddress;
  cpu.Gpr[ESP] += 4 + 16;
  RaiseAfterTrap(cpu, exception, returnAddress);
}

void ContinueService(CpuState& cpu) {
  ContinueAfterTrap(cpu, *static_cast<const ContextImage*>(GuestPointer(ServiceArgument(cpu, 1))));
}

void UnhandledService(CpuState& cpu) {
  const uint32_t recordAddress = ServiceArgument(cpu, 1);
  const auto& record = *static_cast<const ExceptionRecordImage*>(GuestPointer(recordAddress));
  const auto& context = *static_cast<const ContextImage*>(GuestPointer(ServiceArgument(cpu, 2)));
  const UnhandledReport report = ReportFor(recordAddress, record.ExceptionCode);
  // The report shows the registers of the exception, not the dispatcher's.
  LoadContext(cpu, context);
  ReportUnhandled(cpu, report);
}

}  // namespace

void ExceptionServices(CpuState& cpu, uint32_t serviceNumber) {
  switch (serviceNumber) {
    case Service::RaiseException: RaiseService(cpu); break;
    case Service::TarnContinue: ContinueService(cpu); break;
    case Service::TarnUnhandledException: UnhandledService(cpu); break;
    default: break;
  }
}
