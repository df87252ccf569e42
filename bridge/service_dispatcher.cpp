#include "bridge/service_dispatcher.h"

#include "bridge/call_trace.h"
#include "bridge/service_tables.h"
#include "loader/trace.h"
#include "platform/winapi.h"

// The interpreter sets EIP past the trap after this returns, so no service
// can redirect the guest; the result is not used.
int ServiceDispatcher(CpuState& cpu, uint32_t serviceNumber) {
  if (Tracing(TraceServices)) [[unlikely]] return TracedService(cpu, serviceNumber), 0;
  RouteService(cpu, serviceNumber, ServiceRanges);
  // A DIB section's bits are the guest's to read as soon as a service returns.
  GdiFlush();
  return 0;
}
