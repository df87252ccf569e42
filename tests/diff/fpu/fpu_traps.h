// Operands whose exact result, rounded to the x87's 64-bit significand first
// and to a double then, ends one unit in the last place away from the
// correctly rounded double: what an emulation computing in extended precision
// gets wrong. Random operands hit one in a few thousand; these always do. The
// result rounded once is what the CPU gives under double precision, so every
// host can check the interpreter against it.
#pragma once

#include <cstdint>
#include <span>

#include "tests/diff/fpu/fpu_form.h"

struct RoundingTrap {
  const char* row;  // a row of the arithmetic table
  uint64_t st0;
  uint64_t operand;  // the m64 operand, or the deepest loaded register (ST(i) of the row)
  uint64_t correct;  // the result rounded once
};

extern const std::span<const RoundingTrap> RoundingTraps;

// The trap as a case of its row under double precision, the other
// registers 1.0, with its sequence written and its data prepared. Returns
// the end of the sequence, 0 when the table has no such row.
uint32_t PrepareTrap(const RoundingTrap& trap, FpuCase& c);

// The first value the sequence stores: ST(0) after the instruction.
uint64_t StoredResult(const uint8_t* data);
