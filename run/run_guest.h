// The guest run driver: the main run of the guest's entry, the loop that
// every run (nested ones too) steps through, and the records the services
// hand the guest about its start.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"
#include "loader/guest_module.h"

// The host's instance handle, given to every guest window class and window;
// WinMain sets it.
extern HINSTANCE HostInstance;

// Pushed as the guest's return address; a run ends when EIP equals it. It is
// a host code address (the driver's own entry), so no guest instruction can
// live there.
uint32_t SentinelReturn();

// Four zero bytes: the command line the guest sees, as wide or 8-bit text.
extern const uint32_t EmptyCommandLine;

// Runs the module's entry as a standard-call WinMain until it returns.
void RunGuest(GuestModule& module);

// Steps the context until EIP equals the sentinel, as the guest's running
// context for the fault handler, and counts the steps when counting is on.
// The main run and every nested run of a window procedure go through it.
void RunToSentinel(CpuState& cpu, uint32_t sentinel);
