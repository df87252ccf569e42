#include "bridge/service_dispatcher.h"

// No service is served yet: every number leaves EAX unchanged and the guest
// continues after the trap.
int ServiceDispatcher(CpuState&, uint32_t) { return 0; }
