// Runs generated sweep cases natively and in the interpreter, and sums up the
// disagreements by instruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/diff/integer/sweep_case.h"

// Per row of the table: how many cases ran and how many differed, with the
// report of the first that did.
struct RowTally {
  const SweepRow* row = nullptr;
  uint32_t cases = 0;
  uint32_t differing = 0;
  uint32_t nativeFaults = 0;  // cases the CPU ended with a fault (a divide error, a failed BOUND)
  std::string example;
};

struct SweepSummary {
  uint64_t seed = 0;
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t differing = 0;
  std::vector<RowTally> rows;  // one per active row, in table order
};

// Cases first .. first+count-1 of the sweep under seed.
SweepSummary RunSweep(uint64_t seed, uint32_t first, uint32_t count);

// The report of one case: empty when both runs agree. The report starts with
// the case, its description and the line that replays it.
std::string RunSweepCase(const SweepCase& sweepCase);

// Every case that differed, grouped by instruction, one example each; one
// line when nothing differed.
std::string FormatSummary(const SweepSummary& summary);

// How to run one case again from the command line.
std::string ReplayLine(uint64_t seed, uint32_t index);
