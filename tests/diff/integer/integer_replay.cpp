#include "tests/diff/integer/integer_replay.h"

#include <memory>

#include "tests/diff/common/record_file.h"
#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/diff_compare.h"
#include "tests/diff/integer/integer_record.h"
#include "tests/diff/integer/interpreter_runner.h"
#include "tests/diff/integer/sweep_bounded.h"

namespace {

constexpr const char* RecordAgain = "record the CPU's results again with `make record-oracle` on an x86 machine";

// The scratch image a case starts from and both results: a page each, kept
// off the stack and reused.
struct Buffers {
  uint8_t image[DIFF_SCRATCH_SIZE];
  RunResult native;
  RunResult interpreter;
};

// What a case starts from, for reading its entry.
struct CaseStart {
  const MachineState& initial;
  const uint8_t* scratch;
  uint32_t end;
  uint32_t hash;
};

// What keeps an entry from being compared: it is missing, its inputs are not
// the case's, or it cannot be read. Empty when the entry holds the CPU's
// result, which is then in native.
std::string ReadEntry(const RecordFile& file, const RecordSection& section, const RecordEntry* entry,
                      const CaseStart& start, RunResult& native) {
  if (entry == nullptr) return Format("  no recorded result in %s: %s\n", file.path.c_str(), RecordAgain);
  std::string place = EntryPlace(file, *entry);
  if (entry->hash != start.hash)
    return Format(
        "  the case starts from other inputs than the one recorded at %s (input hash %04X, recorded %04X): %s\n",
        place.c_str(), start.hash, entry->hash, RecordAgain);
  std::string error = ReadIntegerResult(section.base, entry->tokens, start.initial, start.scratch, start.end, native);
  return error.empty() ? error : Format("  %s: %s\n", place.c_str(), error.c_str());
}

std::string ReplayRow(const RecordFile& file, const DiffCase& row, Buffers& buffers) {
  PreparedRow prepared = PrepareRow(row);
  if (!prepared.error.empty()) return prepared.error + "\n";
  const RecordSection* section = FindSection(file, row.text);
  if (section == nullptr) return Format("%s: not recorded in %s: %s\n", row.text, file.path.c_str(), RecordAgain);

  const std::vector<InitialState>& states = prepared.states;
  std::string report;
  int differing = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    const InitialState& start = states[i];
    CaseStart from = {start.state, buffers.image, prepared.end, PrepareState(prepared, start, buffers.image)};
    const RecordEntry* entry = FindEntry(*section, static_cast<uint32_t>(i));
    std::string difference = ReadEntry(file, *section, entry, from, buffers.native);
    if (difference.empty()) {
      buffers.interpreter = RunInterpreterOnScratch(start.state, prepared.end, buffers.image);
      RunContext context = {row.text, &prepared.bytes, start.state, row.flags, row.nativeSignal};
      difference = CompareRuns(context, buffers.native, buffers.interpreter);
      if (!difference.empty())
        difference += Format("  the CPU's result as recorded at %s\n", EntryPlace(file, *entry).c_str());
    } else {
      difference =
          Format("%s\n  bytes %s\n", row.text, HexBytes(prepared.bytes.data(), prepared.bytes.size()).c_str()) +
          difference;
    }
    if (difference.empty()) continue;
    if (++differing <= ReportedStates)
      report += Format("initial state %zu of %zu: ", i, states.size()) + difference + "\n";
  }
  if (differing == 0) return {};
  return Format("%s: %d of %zu initial states differ\n", row.text, differing, states.size()) + report;
}

}  // namespace

std::string ReplayTable(const CaseTable& table, std::string& skipped) {
  RecordFile file;
  std::string error = LoadRecordFile(RecordedPath(TableFileName(table)), file);
  if (!error.empty()) return error + "\n";
  auto buffers = std::make_unique<Buffers>();
  std::string report;
  for (const DiffCase& row : table.rows) {
    if (row.notYetImplemented != nullptr) {
      skipped += Format("  %s: %s\n", row.text, row.notYetImplemented);
      continue;
    }
    report += ReplayRow(file, row, *buffers);
  }
  return report;
}

SweepSummary ReplaySweepShard(uint32_t shard) {
  const uint32_t first = shard * CasesPerShard;
  SweepSummary summary = StartSummary(BoundedSeed, first, CasesPerShard);
  RecordFile file;
  std::string error = LoadRecordFile(RecordedPath(SweepShardFileName(shard)), file);
  if (error.empty()) error = MapDiffAreas();
  if (!error.empty()) {
    FailSummary(summary, error);
    return summary;
  }
  const RecordSection& section = file.sections[0];
  auto buffers = std::make_unique<Buffers>();
  auto sweepCase = std::make_unique<SweepCase>();
  for (uint32_t index = first; index < first + CasesPerShard; ++index) {
    SweepCase& c = *sweepCase;
    GenerateCase(BoundedSeed, index, c);
    CaseStart from = {c.state, c.scratch, WriteCode(c.bytes, c.size),
                      IntegerInputHash(c.bytes, c.size, c.state, c.scratch)};
    const RecordEntry* entry = FindEntry(section, index - first);
    std::string report = ReadEntry(file, section, entry, from, buffers->native);
    RunEnd nativeEnd;  // counts the CPU's faults among the cases compared
    if (report.empty()) {
      buffers->interpreter = RunInterpreterOnScratch(c.state, from.end, c.scratch);
      report = CompareSweepCase(c, buffers->native, buffers->interpreter);
      if (!report.empty()) report += Format("  the CPU's result as recorded at %s\n", EntryPlace(file, *entry).c_str());
      nativeEnd = buffers->native;
    } else {
      report = Format("case %u: %s\n  bytes %s\n", index, DescribeCase(c).c_str(), HexBytes(c.bytes, c.size).c_str()) +
               report;
    }
    TallyCase(summary, c, nativeEnd, report);
  }
  return summary;
}
