#pragma once

#include "cpu/cpu_state.h"

// Serves the guest's service trap, behind which WinMain installs it:
// arguments at ESP+4 upwards, result in EAX.
int ServiceDispatcher(CpuState& cpu, uint32_t serviceNumber);
