// Bit tests, bit scans and BSWAP (ops 148..160).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself.
inline bool BitOp(CpuState&, DecodeState&) { return true; }
