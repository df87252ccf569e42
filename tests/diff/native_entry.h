// The entry code of native_entry.S, seen from C++.
#pragma once

#include <signal.h>

#include <cstdint>

extern "C" {
// Runs the bytes at DIFF_CODE_BASE from the registers and flags of the control
// page and leaves the final ones there (see native_layout.h).
void DiffEnterNative();
// Not called: the jump after the instruction bytes goes here.
void DiffCaptureNative();
// Installed as the signal handler: clears AC and goes on to DiffOnSignal,
// which the fault guard defines.
void DiffSignalEntry(int signal, siginfo_t* info, void* context);
// Loads a clean EFLAGS (only IF and bit 1) into the host.
void DiffResetHostFlags();
uint32_t DiffReadHostFlags();
}
