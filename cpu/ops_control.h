// The LOOP family (ops 91..94), ENTER and LEAVE (kinds 62..65).
#pragma once

#include "cpu/step_decode.h"

// Returns false when the op has ended the instruction itself (branch not taken).
inline bool LoopOp(CpuState&, DecodeState&) { return true; }

// d.A is the frame size, d.B the nesting level.
inline void EnterFrame(CpuState&, DecodeState&, bool /*is32*/) {}
inline void LeaveFrame(CpuState&, bool /*is32*/) {}
