// Ending a guest that cannot go on: a CPU exception it has no handler for,
// a halt that nothing can end, or an access to memory it may not touch. The
// process exits with a status of its own for each, after one line on
// standard error naming what happened.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"

// Exit statuses of a guest that Tarn had to stop (see the README).
constexpr uint32_t ExitGuestException = 250;  // divide error, failed BOUND, invalid opcode
constexpr uint32_t ExitGuestHalted = 251;     // HLT with nothing to wake it
constexpr uint32_t ExitGuestFault = 253;      // access violation, stack overflow

// The inaccessible page below every guest stack block: an overflow lands
// there and is reported as one instead of overwriting a neighbour.
constexpr uint32_t StackGuardSize = 4096;

constexpr uint32_t VectorDivideError = 0;
constexpr uint32_t VectorBoundRange = 5;
constexpr uint32_t VectorInvalidOpcode = 6;

// Ends the current instruction on an exception: EIP back at its first
// prefix, the flags current, the exception recorded. The context's next step
// then reports the exception and ends the process, so the instruction is not
// executed again for ever and the hot loop needs no extra test.
void RaiseException(CpuState& cpu, uint32_t instructionStart, uint32_t vector);

// The step routine that RaiseException installs.
uint32_t ExceptionStep(CpuState& cpu);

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
