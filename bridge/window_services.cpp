// Services 1 to 81: windows, messages, dialogs, timers, rectangles, text formatting.
#include "bridge/service_tables.h"

// No number of this group is served yet: each leaves EAX unchanged.
void WindowServices(CpuState&, uint32_t) {}
