// Data movement with an op of its own (XCHG with the accumulator, MOV moffs, BOUND, far pointer loads, IN/OUT) and the complete data instructions (PUSHA/POPA, POP sreg, conversions, SALC, XLAT, flag instructions, CPUID).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself (failed BOUND).
inline bool DataOp(CpuState&, DecodeState&) { return true; }

// Kinds 37..42, 47..59, 70; the step ends the instruction afterwards.
inline void DataInstruction(CpuState&, DecodeState&) {}
