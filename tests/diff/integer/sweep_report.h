// Comparing the two results of a generated sweep case and summing up the
// disagreements by instruction: the same for a run against the CPU and for
// a replay of its recorded results.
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

// A summary of no cases yet, with a tally for every active row.
SweepSummary StartSummary(uint64_t seed, uint32_t first, uint32_t count);

// Counts a case in its row's tally; report is empty when it agreed.
void TallyCase(SweepSummary& summary, const SweepCase& sweepCase, const RunEnd& native, const std::string& report);

// A setup failure (pages that cannot be mapped): every case counts as
// differing, with the message as the example.
void FailSummary(SweepSummary& summary, const std::string& message);

// The flags compared for a case once the CPU has run it: the row's, or all of
// them when a divide faulted, since a fault changes none.
FlagMask ComparedFlags(const SweepCase& sweepCase, const RunEnd& native);

// The report of one case: empty when both results agree. It starts with the
// case, its description and the line that replays it.
std::string CompareSweepCase(const SweepCase& sweepCase, const RunResult& native, const RunResult& interpreter);

// Every case that differed, grouped by instruction, one example each; one
// line when nothing differed.
std::string FormatSummary(const SweepSummary& summary);

// How to run one case again from the command line.
std::string ReplayLine(uint64_t seed, uint32_t index);
