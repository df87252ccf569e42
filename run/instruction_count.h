// Counting guest instructions, for the benchmarks' instruction rate. Off
// unless the environment variable TARN_COUNT_INSTRUCTIONS is set to 1, so
// that a normal run pays nothing for it.
#pragma once

#include <cstdint>

// Steps taken by the main run and the nested runs so far (only while counting).
extern uint64_t GuestInstructions;

bool InstructionCountingEnabled();

// Writes "tarn: N guest instructions" to standard error when counting; called
// when the run ends, whether by returning or through the exit service.
void ReportInstructionCount();
