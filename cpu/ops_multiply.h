// Multiplies, divides, AAM and AAD (ops 69, 70, 102..115).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself (divide error).
inline bool MultiplyDivideOp(CpuState&, DecodeState&) { return true; }
