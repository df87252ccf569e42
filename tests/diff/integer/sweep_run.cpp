#include "tests/diff/integer/sweep_run.h"

#include <memory>

#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/native_runner.h"

namespace {

// The results are a page each: kept off the stack and reused.
struct Results {
  RunResult native;
  RunResult interpreter;
};

std::string CompareCase(const SweepCase& c, Results& results) {
  const uint32_t end = WriteCode(c.bytes, c.size);
  results.native = RunNativeOnScratch(c.state, end, c.scratch);
  results.interpreter = RunInterpreterOnScratch(c.state, end, c.scratch);
  return CompareSweepCase(c, results.native, results.interpreter);
}

}  // namespace

std::string RunSweepCase(const SweepCase& sweepCase) {
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) return mapped;
  auto results = std::make_unique<Results>();
  return CompareCase(sweepCase, *results);
}

SweepSummary RunSweep(uint64_t seed, uint32_t first, uint32_t count) {
  SweepSummary summary = StartSummary(seed, first, count);
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) {
    FailSummary(summary, mapped);
    return summary;
  }
  auto sweepCase = std::make_unique<SweepCase>();
  auto results = std::make_unique<Results>();
  for (uint32_t index = first; index < first + count; ++index) {
    GenerateCase(seed, index, *sweepCase);
    std::string report = CompareCase(*sweepCase, *results);
    TallyCase(summary, *sweepCase, results->native, report);
  }
  return summary;
}
