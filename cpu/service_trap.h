// The service trap's one way out of the interpreter. The CPU holds no
// services of its own: start-up installs the dispatcher behind the trap
// (WinMain the real one, a test its own or the real one). Until then every
// number is a number without a service, and the trap does what the
// dispatcher does for one: nothing, EAX unchanged, the guest going on after
// the trap.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"

using ServiceHandler = int (*)(CpuState& cpu, uint32_t serviceNumber);

// What the trap calls, never null, so that the trap pays one indirect call
// and no test.
extern ServiceHandler ServiceTrapHandler;

// Puts `handler` behind the trap; null puts back the one that serves nothing.
void InstallServiceHandler(ServiceHandler handler);
