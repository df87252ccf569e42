// Shifts and rotates (ops 34..54) and the double shifts SHLD/SHRD (ops 117..120).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself.
inline bool ShiftOp(CpuState&, DecodeState&) { return true; }
