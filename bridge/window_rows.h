// The rows of services 1 to 81 that need the window system, by group, and
// the small readers their functions share.
#pragma once

#include "bridge/service_rows.h"
#include "platform/winapi.h"

inline int SignedArg(const CpuState& cpu, uint32_t k) { return static_cast<int>(Arg(cpu, k)); }

std::span<const ServiceRow> WindowClassServiceRows();  // window words, class registration, window creation
std::span<const ServiceRow> MessageServiceRows();      // posting, sending, getting, dispatching messages
std::span<const ServiceRow> WindowCallServiceRows();   // the window calls that pass their slots straight on
std::span<const ServiceRow> TimerServiceRows();        // SetTimer KillTimer
std::span<const ServiceRow> DialogServiceRows();       // dialog items and EndDialog

// The drawing table, 0x20000 to 0x2001B.
const ServiceIndex& DrawingServiceIndex();
