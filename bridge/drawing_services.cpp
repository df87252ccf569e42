// Services 0x20000 to 0x2001B: device contexts, pens, brushes, fonts, bitmaps, text output.
#include "bridge/service_tables.h"

// No number of this group is served yet: each leaves EAX unchanged.
void DrawingServices(CpuState&, uint32_t) {}
