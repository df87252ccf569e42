// The guest run driver: the main run of the guest's entry, the loop that
// every run (nested ones too) steps through, and the records the services
// hand the guest about its start.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "cpu/cpu_state.h"
#include "loader/guest_module.h"
#include "loader/module_start.h"

// The host's instance handle, given to every guest window class and window;
// WinMain sets it.
extern HINSTANCE HostInstance;

// Pushed as the guest's return address; a run ends when EIP equals it. It is
// a host code address (the driver's own entry), so no guest instruction can
// live there.
uint32_t SentinelReturn();

// Four zero bytes: the command line the guest sees, as wide or 8-bit text.
extern const uint32_t EmptyCommandLine;

// The main run's stack: what the executable's header reserves
// (SizeOfStackReserve), 1 MiB for 0 as the Windows linkers' default, held
// between 64 KiB and 16 MiB and rounded up to whole pages. Below 64 KiB a C
// runtime's start-up alone can overflow it; above 16 MiB a header could take
// a large part of a 32-bit address space.
constexpr uint32_t DefaultStackSize = 0x00100000;
constexpr uint32_t SmallestStackSize = 0x00010000;
constexpr uint32_t LargestStackSize = 0x01000000;
uint32_t MainStackSize(uint32_t stackReserve);

// Runs the module's entry as a standard-call WinMain until it returns, and
// gives the guest's EAX then: its WinMain's result, the process's exit code
// as on Windows. ExitNotStarted when the run could not start.
uint32_t RunGuest(GuestModule& module);

// Starts the context of a guest procedure that the host calls (a window or
// timer procedure): its own registers, and inside a run the running
// context's stack, from just below its ESP at the trap, and thread block.
// Outside every run it gets a stack of its own on the thread block. False,
// with nothing held, when memory for that fails. ReleaseCpuMemory ends it.
bool StartProcedureContext(CpuState& cpu);

// Steps the context until EIP equals the sentinel, as the guest's running
// context for the fault handler, and counts the steps when counting is on.
// The main run and every nested run of a window procedure go through it.
void RunToSentinel(CpuState& cpu, uint32_t sentinel);

// Calls the standard-call procedure at proc with the arguments (the first
// nearest the return address) and the sentinel as its return address, and
// runs it until it returns there.
void CallToSentinel(CpuState& cpu, uint32_t proc, uint32_t sentinel, std::initializer_list<uint32_t> arguments);
