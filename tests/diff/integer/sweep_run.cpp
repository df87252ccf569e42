#include "tests/diff/integer/sweep_run.h"

#include <cinttypes>
#include <memory>

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/native_runner.h"

namespace {

constexpr FlagMask FaultFlags = {0xFFFFFFFF, "a faulting instruction changes no flag: all of EFLAGS compared"};

// The results are a page each: kept off the stack and reused.
struct Results {
  RunResult native;
  RunResult interpreter;
};

std::string CompareCase(const SweepCase& c, Results& results) {
  const uint32_t end = WriteCode(c.bytes, c.size);
  results.native = RunNativeOnScratch(c.state, end, c.scratch);
  results.interpreter = RunInterpreterOnScratch(c.state, end, c.scratch);
  const std::vector<uint8_t> bytes(c.bytes, c.bytes + c.size);
  RunContext context = {c.row->name, &bytes, c.state, c.flags, 0, c.allowedSignal};
  // The flags a divide leaves undefined are those of a divide that completes:
  // one that faults changes nothing at all.
  if (results.native.outcome == Outcome::Faulted && results.native.signal == c.allowedSignal)
    context.flags = FaultFlags;
  std::string report = CompareRuns(context, results.native, results.interpreter);
  if (report.empty()) return report;
  return Format("case %u: %s\n  %s\n", c.index, DescribeCase(c).c_str(), ReplayLine(c.seed, c.index).c_str()) + report;
}

// "ADD Ev,Gv  01", "SHL Eb,CL  D2 /4", "Jcc rel8  70..7F".
std::string RowLabel(const SweepRow& row) {
  const char* escape = (row.opcode & 0x100) ? "0F " : "";
  std::string label = Format("%-22s %s%02X", row.name, escape, row.opcode & 0xFF);
  if (row.span > 1) label += Format("..%02X", (row.opcode + row.span - 1) & 0xFF);
  if (row.reg != AnyReg) label += Format(" /%u", row.reg);
  return label;
}

}  // namespace

std::string ReplayLine(uint64_t seed, uint32_t index) {
  return Format("replay: TARN_SOAK_SEED=0x%016" PRIX64 " TARN_SOAK_REPLAY=%u make soak", seed, index);
}

std::string RunSweepCase(const SweepCase& sweepCase) {
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) return mapped;
  auto results = std::make_unique<Results>();
  return CompareCase(sweepCase, *results);
}

SweepSummary RunSweep(uint64_t seed, uint32_t first, uint32_t count) {
  SweepSummary summary;
  summary.seed = seed;
  summary.first = first;
  summary.count = count;
  for (uint32_t n = 0; n < ActiveRowCount(); ++n) {
    RowTally tally;
    tally.row = &ActiveRow(n);
    summary.rows.push_back(tally);
  }
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) {
    summary.differing = count;
    summary.rows[0].differing = count;
    summary.rows[0].example = mapped;
    return summary;
  }

  auto sweepCase = std::make_unique<SweepCase>();
  auto results = std::make_unique<Results>();
  for (uint32_t index = first; index < first + count; ++index) {
    GenerateCase(seed, index, *sweepCase);
    RowTally& tally = summary.rows[index % ActiveRowCount()];
    ++tally.cases;
    std::string report = CompareCase(*sweepCase, *results);
    if (results->native.outcome == Outcome::Faulted) ++tally.nativeFaults;
    if (report.empty()) continue;
    ++summary.differing;
    if (tally.differing++ == 0) tally.example = report;
  }
  return summary;
}

std::string FormatSummary(const SweepSummary& s) {
  uint32_t rowsDiffering = 0;
  for (const RowTally& tally : s.rows) rowsDiffering += tally.differing != 0;
  std::string text = Format("sweep seed 0x%016" PRIX64 ", cases %u..%u: %u of %u differ", s.seed, s.first,
                            s.first + s.count - 1, s.differing, s.count);
  if (s.differing == 0) return text + "\n";
  text += Format(", in %u instructions:\n", rowsDiffering);
  for (const RowTally& tally : s.rows)
    if (tally.differing != 0)
      text += Format("  %-36s %5u of %5u cases differ\n", RowLabel(*tally.row).c_str(), tally.differing, tally.cases);
  text += "\nthe first differing case of each:\n\n";
  for (const RowTally& tally : s.rows)
    if (tally.differing != 0) text += tally.example + "\n";
  return text;
}
