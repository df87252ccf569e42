// Services 0x10001 to 0x1003E: memory, modules, files, strings, locale, time,
// resources, debug output. Each group's rows live in its own file.
#include "bridge/service_rows.h"

const ServiceIndex& SystemServiceIndex() {
  // clang-format off
  static const ServiceIndex index = BuildServiceIndex(SystemServiceNumbers, {
      MemoryServiceRows(),
      ModuleServiceRows(),
      FileServiceRows(),
      StringServiceRows(),
      ProcessServiceRows(),
      ArithmeticServiceRows(),
      LocaleTimeServiceRows(),
      ResourceServiceRows(),
      DebugServiceRows(),
      FixedSystemServiceRows(),
  });
  // clang-format on
  return index;
}

void SystemServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(SystemServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
