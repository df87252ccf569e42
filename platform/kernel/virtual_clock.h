// The platform's one clock. It starts at a settable instant (TARN_CLOCK:
// "2026-01-01T12:00:00Z" or seconds since 1970; the current time when
// unset), runs with real time, and jumps forward when the guest waits with
// nothing to do, so timer-driven programs run fast. With TARN_CLOCK_FROZEN=1
// only those jumps move it, and runs are deterministic.
#pragma once

#include <cstdint>

// Milliseconds since 1970-01-01T00:00:00Z.
int64_t VirtualClockNow();

// Milliseconds since the clock started; GetTickCount is its low 32 bits.
uint64_t VirtualClockElapsed();

// What a wait that nothing interrupts would take: the clock moves on at
// once. For Sleep and for a message loop with no message and no input.
void AdvanceVirtualClock(uint32_t milliseconds);

// For a live run, where a user waits in real time: from now on the clock
// runs with the wall whatever TARN_CLOCK_FROZEN says, and AdvanceVirtualClock
// sleeps for its time instead of jumping.
void SetClockRealTime();

// Starts the clock again from the environment, elapsed time 0. The clock
// starts by itself when the program loads; tests call this after setting
// the variables.
void RestartVirtualClock();

// A TARN_CLOCK value as milliseconds since 1970: a UTC time
// "YYYY-MM-DD[THH:MM[:SS[.fff]]][Z]" (year 1601-9999, a blank allowed for
// the T) or a count of seconds 0-253402300799. False when it is neither.
bool ParseClockStart(const char* text, int64_t& milliseconds);
