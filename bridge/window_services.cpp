// Services 1 to 81: windows, messages, dialogs, timers, rectangles, text
// formatting. Each group's rows live in its own file; the rows that need a
// window are added here as one more group.
#include "bridge/service_rows.h"

const ServiceIndex& WindowServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(1, 81, {
      RectangleServiceRows(),
      FormatServiceRows(),
      StringResourceServiceRows(),
      FixedWindowServiceRows(),
  });
  return index;
}

void WindowServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(WindowServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
