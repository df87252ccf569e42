// The rows of services 1 to 81 that need the window system, by group, and
// the small readers their functions share.
#pragma once

#include "bridge/service_rows.h"
#include "platform/winapi.h"

inline int SignedArg(const CpuState& cpu, uint32_t k) { return static_cast<int>(Arg(cpu, k)); }

std::span<const ServiceRow> WindowClassServiceRows();  // 6 7 8 9 33 36 50 51
std::span<const ServiceRow> MessageServiceRows();      // 16 29 31 46 47 48 54 55 60 61 75 76 80 81
std::span<const ServiceRow> WindowCallServiceRows();   // 1 2 5 14 17-23 25 27 34 35 42 44 45 56 74
std::span<const ServiceRow> TimerServiceRows();        // 3 4
std::span<const ServiceRow> DialogServiceRows();       // 63 64 65 66 67 69 70

// The drawing table, 0x20000 to 0x2001B.
const ServiceIndex& DrawingServiceIndex();
