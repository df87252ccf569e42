#include "bridge/service_dispatcher.h"

#include "bridge/service_tables.h"

// The interpreter sets EIP past the trap after this returns, so no service
// can redirect the guest; the result is not used.
int ServiceDispatcher(CpuState& cpu, uint32_t serviceNumber) {
  RouteService(cpu, serviceNumber, ServiceRanges);
  return 0;
}
