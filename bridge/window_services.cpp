// Services 1 to 81: windows, messages, dialogs, timers, rectangles, text
// formatting. Each group's rows live in its own file.
#include "bridge/service_rows.h"
#include "bridge/window_rows.h"

const ServiceIndex& WindowServiceIndex() {
  // clang-format off
  static const ServiceIndex index = BuildServiceIndex(WindowServiceNumbers, {
      RectangleServiceRows(),
      FormatServiceRows(),
      StringResourceServiceRows(),
      FixedWindowServiceRows(),
      WindowClassServiceRows(),
      MessageServiceRows(),
      WindowCallServiceRows(),
      TimerServiceRows(),
      DialogServiceRows(),
  });
  // clang-format on
  return index;
}

void WindowServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(WindowServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
