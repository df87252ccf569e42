#include "tests/diff/integer/sweep_report.h"

#include <cinttypes>

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_compare.h"

namespace {

constexpr FlagMask FaultFlags = {0xFFFFFFFF, "a faulting instruction changes no flag: all of EFLAGS compared"};

// "ADD Ev,Gv  01", "SHL Eb,CL  D2 /4", "Jcc rel8  70..7F".
std::string RowLabel(const SweepRow& row) {
  const char* escape = (row.opcode & 0x100) ? "0F " : "";
  std::string label = Format("%-22s %s%02X", row.name, escape, row.opcode & 0xFF);
  if (row.span > 1) label += Format("..%02X", (row.opcode + row.span - 1) & 0xFF);
  if (row.reg != AnyReg) label += Format(" /%u", row.reg);
  return label;
}

}  // namespace

SweepSummary StartSummary(uint64_t seed, uint32_t first, uint32_t count) {
  SweepSummary summary;
  summary.seed = seed;
  summary.first = first;
  summary.count = count;
  for (uint32_t n = 0; n < ActiveRowCount(); ++n) {
    RowTally tally;
    tally.row = &ActiveRow(n);
    summary.rows.push_back(tally);
  }
  return summary;
}

void TallyCase(SweepSummary& summary, const SweepCase& sweepCase, const RunEnd& native, const std::string& report) {
  RowTally& tally = summary.rows[sweepCase.index % ActiveRowCount()];
  ++tally.cases;
  if (native.outcome == Outcome::Faulted) ++tally.nativeFaults;
  if (report.empty()) return;
  ++summary.differing;
  if (tally.differing++ == 0) tally.example = report;
}

void FailSummary(SweepSummary& summary, const std::string& message) {
  summary.differing = summary.count;
  summary.rows[0].differing = summary.count;
  summary.rows[0].example = message;
}

FlagMask ComparedFlags(const SweepCase& c, const RunEnd& native) {
  // The flags a divide leaves undefined are those of a divide that completes:
  // one that faults changes nothing at all.
  return native.outcome == Outcome::Faulted && native.signal == c.allowedSignal ? FaultFlags : c.flags;
}

std::string CompareSweepCase(const SweepCase& c, const RunResult& native, const RunResult& interpreter) {
  const std::vector<uint8_t> bytes(c.bytes, c.bytes + c.size);
  RunContext context = {c.row->name, &bytes, c.state, ComparedFlags(c, native), 0, c.allowedSignal};
  std::string report = CompareRuns(context, native, interpreter);
  if (report.empty()) return report;
  return Format("case %u: %s\n  %s\n", c.index, DescribeCase(c).c_str(), ReplayLine(c.seed, c.index).c_str()) + report;
}

std::string ReplayLine(uint64_t seed, uint32_t index) {
  return Format("replay: TARN_SOAK_SEED=0x%016" PRIX64 " TARN_SOAK_REPLAY=%u make soak", seed, index);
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
