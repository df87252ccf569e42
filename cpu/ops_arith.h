// The two-operand ALU group, INC, DEC, TEST, NEG and NOT (ops 1..33, 55..57, 101).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself.
inline bool ArithmeticOp(CpuState&, DecodeState&) { return true; }
