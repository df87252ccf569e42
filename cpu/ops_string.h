// MOVS, LODS, STOS, SCAS, CMPS, INS, OUTS with REP chunking (kind 34).
#pragma once

#include "cpu/step_decode.h"

// Ends the instruction itself: at the next instruction, or at its first
// prefix when a REP chunk leaves work for the next call.
inline void StringInstruction(CpuState& cpu, DecodeState& d) { EndInstruction(cpu, d.next); }
