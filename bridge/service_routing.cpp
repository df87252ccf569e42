#include "bridge/service_tables.h"

// Unsigned range tests: a number from 0x80000000 up, negative when read
// signed, falls in no row.
void RouteService(CpuState& cpu, uint32_t serviceNumber, std::span<const ServiceRange> ranges) {
  for (const ServiceRange& range : ranges) {
    if (serviceNumber >= range.first && serviceNumber <= range.last) {
      range.serve(cpu, serviceNumber);
      return;
    }
  }
}
