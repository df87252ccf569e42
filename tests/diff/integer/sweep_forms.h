// The generators of the sweep's forms. Each writes the bytes of its case
// (prefixes included, through Builder::Prefixes) and sets the registers and
// memory the bytes rely on; the initial state is already random.
#pragma once

#include "tests/diff/integer/sweep_encode.h"

// Operands, arithmetic, shifts, strings, stack images: everything that runs
// straight through.
void BuildDataForm(Builder& b);

// Jumps, calls, returns, loops, ENTER and LEAVE: every path ends at the end
// of the bytes.
void BuildControlForm(Builder& b);
bool IsControlForm(Form form);

// A shift or rotate count: 0..33 mostly, any byte sometimes.
uint32_t ShiftCount(SweepRandom& random);
