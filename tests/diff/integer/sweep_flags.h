// The EFLAGS bits the sweep compares after an instruction: what the
// architecture defines for it, as a function of the operand width and, for
// shifts and rotates, of the count.
#pragma once

#include <cstdint>

#include "tests/diff/integer/diff_case.h"
#include "tests/diff/integer/sweep_table.h"

// width is 8, 16 or 32; count is the count byte as the instruction got it
// (imm8, CL or 1) before any masking, ignored by rules without a count.
FlagMask SweepFlagMask(FlagRule rule, uint32_t width, uint32_t count);
