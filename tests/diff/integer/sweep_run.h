// Runs generated sweep cases natively and in the interpreter, and sums up the
// disagreements by instruction. x86 hosts only.
#pragma once

#include <cstdint>
#include <string>

#include "tests/diff/integer/sweep_report.h"

// Cases first .. first+count-1 of the sweep under seed.
SweepSummary RunSweep(uint64_t seed, uint32_t first, uint32_t count);

// The report of one case: empty when both runs agree.
std::string RunSweepCase(const SweepCase& sweepCase);
