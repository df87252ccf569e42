// The assembly of guard_entry.S, seen from C++.
#pragma once

#include <signal.h>

#include <cstdint>

extern "C" {
// Installed as the signal handler: clears AC and goes on to DiffOnSignal,
// which the fault guard defines.
void DiffSignalEntry(int signal, siginfo_t* info, void* context);
// Loads a clean EFLAGS (only IF and bit 1) into the host.
void DiffResetHostFlags();
uint32_t DiffReadHostFlags();
}
