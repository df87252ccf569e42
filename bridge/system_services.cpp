// Services 0x10001 to 0x1003E: memory, modules, files, strings, locale, time, resources, debug output.
#include "bridge/service_tables.h"

// No number of this group is served yet: each leaves EAX unchanged.
void SystemServices(CpuState&, uint32_t) {}
