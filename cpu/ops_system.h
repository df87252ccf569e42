// The system groups 0F 00 and 0F 01, control and debug register moves, LAR, LSL, ARPL (ops 137..147).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself.
inline bool SystemOp(CpuState&, DecodeState&) { return true; }
