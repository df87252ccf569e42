/*
 * Keeps one process-wide handler pointer that service traps call through.
 */
#include "cpu/service_trap.h"

namespace {

// The step ignores this 0.
int ServeNothing(CpuState&, uint32_t) { return 0; }

}  // namespace

ServiceHandler ServiceTrapHandler = ServeNothing;

void InstallServiceHandler(ServiceHandler handler) { ServiceTrapHandler = handler != nullptr ? handler : ServeNothing; }
