// Comparing the data areas of the two runs, and describing a case so that a
// mismatch can be reproduced by hand.
#pragma once

#include <string>

#include "tests/diff/fpu/fpu_form.h"
#include "tests/diff/fpu/fpu_runners.h"

// How many differing cases of a row a report shows: enough to see a
// pattern; the rest are counted.
constexpr int ReportedMismatches = 8;

// Empty when the runs agree in every compared byte (the status word under
// the row's mask); otherwise one line per differing field, both values.
std::string CompareRuns(const FpuForm& form, const FpuRunResult& native, const FpuRunResult& interpreter);

// Non-empty when the hardware stored a value outside the normal range
// (a denormal, an infinity or a NaN): the row's domains are then wrong,
// since the tables promise normal operands and results.
std::string OutsideNormalRange(const FpuForm& form, const FpuRunResult& native);

// The control word, the sequence's bytes and the starting values.
std::string DescribeCase(const FpuCase& c);
