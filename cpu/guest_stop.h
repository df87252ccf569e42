// Ending a guest that cannot go on: a CPU exception it has no handler for,
// a halt that nothing can end, or an access to memory it may not touch. The
// process exits with a status of its own for each, after one line on
// standard error naming what happened.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"

// Exit statuses of a guest that Tarn had to stop (see the README).
constexpr uint32_t ExitGuestException = 250;  // divide error, failed BOUND, invalid opcode, INT3, INT n
constexpr uint32_t ExitGuestHalted = 251;     // HLT with nothing to wake it
constexpr uint32_t ExitGuestFault = 253;      // access violation, stack overflow

// The inaccessible page below every guest stack block: an overflow lands
// there and is reported as one instead of overwriting a neighbour.
constexpr uint32_t StackGuardSize = 4096;

constexpr uint32_t VectorDivideError = 0;
constexpr uint32_t VectorDebug = 1;       // INT1
constexpr uint32_t VectorBreakpoint = 3;  // INT3
constexpr uint32_t VectorOverflow = 4;    // INTO with OF set
constexpr uint32_t VectorBoundRange = 5;
constexpr uint32_t VectorInvalidOpcode = 6;
// INT n for a vector that user code may not raise: the processor's general
// protection fault, whose error code names the vector (n * 8 + 2).
constexpr uint32_t VectorGeneralProtection = 13;

// The code a divide error records when its divisor was zero (0 when the
// quotient did not fit).
constexpr uint32_t DivisorWasZero = 1;

// Ends the current instruction on an exception: EIP at `eip` (a fault's
// first prefix, or past a trap such as INTO), the flags current, the
// exception recorded. The context's next step then hands the exception to
// the guest's handlers, or reports it and ends the process, so the
// instruction is not executed again for ever and the hot loop needs no
// extra test.
void RaiseException(CpuState& cpu, uint32_t eip, uint32_t vector, uint32_t code = 0);

// The step routine that RaiseException installs.
uint32_t ExceptionStep(CpuState& cpu);

// Hands a recorded exception to the guest's handlers with `what` as the
// report if none takes it; true when the guest now runs its dispatcher.
// The run driver installs it; without it every exception is reported.
using ExceptionDelivery = bool (*)(CpuState& cpu, const char* what, uint32_t status);
extern ExceptionDelivery DeliverException;

// What ExceptionStep reports, "guest divide error (vector 0)"; for an
// invalid opcode with the bytes at EIP, "guest invalid opcode 0F 0B
// (vector 6)". Into `out` (always terminated); the length written.
size_t FormatException(const CpuState& cpu, char* out, size_t size);

// snprintf into `out` (always terminated when size > 0), returning the
// length actually written rather than the length the text would have had.
[[gnu::format(printf, 3, 4)]] size_t FormatClamped(char* out, size_t size, const char* format, ...);

// "tarn: <what> at EIP 0x........" and the line of registers, each ending in
// a newline, into `out` (always terminated); the length written.
size_t FormatGuestStop(const CpuState& cpu, const char* what, char* out, size_t size);

// Writes FormatGuestStop's lines to standard error, then ends the process
// with the given status.
[[noreturn]] void EndGuest(const CpuState& cpu, const char* what, uint32_t status);
