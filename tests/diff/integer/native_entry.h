// The entry code of native_entry.S, seen from C++.
#pragma once

extern "C" {
// Runs the bytes at DIFF_CODE_BASE from the registers and flags of the control
// page and leaves the final ones there (see native_layout.h).
void DiffEnterNative();
// Not called: the jump after the instruction bytes goes here.
void DiffCaptureNative();
}
