#include "tests/diff/fpu/fpu_replay.h"

#include <memory>
#include <random>

#include "tests/diff/common/report_text.h"
#include "tests/diff/fpu/fpu_compare.h"
#include "tests/diff/fpu/fpu_operands.h"
#include "tests/diff/fpu/fpu_record.h"

namespace {

constexpr const char* RecordAgain = "record the CPU's results again with `make record-oracle` on an x86 machine";

// Why the entry of a case cannot be compared, or empty when its result is
// now in native.
std::string ReadEntry(const RecordFile& file, const RecordSection& section, const RecordEntry* entry,
                      const FpuForm& form, const PreparedFpuCase& prepared, uint32_t end, FpuRunResult& native) {
  if (entry == nullptr) return Format("  no recorded result in %s: %s\n", file.path.c_str(), RecordAgain);
  std::string place = EntryPlace(file, *entry);
  if (entry->hash != prepared.hash)
    return Format("  starts from other inputs than the case recorded at %s (input hash %04X, recorded %04X): %s\n",
                  place.c_str(), prepared.hash, entry->hash, RecordAgain);
  if (entry->tokens == "excluded")
    return Format("  recorded at %s as excluded, but the row no longer excludes it: %s\n", place.c_str(), RecordAgain);
  std::string error = ReadFpuResult(form, section.base, entry->tokens, prepared.data, end, native);
  return error.empty() ? error : Format("  %s: %s\n", place.c_str(), error.c_str());
}

}  // namespace

FpuReplay ReplayFpuRow(const FpuForm& form, const RecordFile& file) {
  FpuReplay replay;
  const RecordSection* section = FindSection(file, form.name);
  if (section == nullptr) {
    replay.mismatches = 1;
    replay.report = Format("%s: not recorded in %s: %s\n", form.name, file.path.c_str(), RecordAgain);
    return replay;
  }
  std::mt19937_64 random(RowSeed(DefaultFpuSeed, form.name));
  const uint32_t end = WriteSequence(form);
  uint32_t offset = 0;
  const std::vector<uint8_t> sequence = BuildSequence(form, offset);
  auto prepared = std::make_unique<PreparedFpuCase>();
  auto native = std::make_unique<FpuRunResult>();
  for (uint32_t i = 0; i < CasesPerForm; ++i) {
    PrepareFpuCase(form, i, random, sequence, *prepared);
    const RecordEntry* entry = FindEntry(*section, i);
    std::string difference;
    if (prepared->excluded != nullptr) {
      ++replay.excluded[prepared->excluded];
      if (entry == nullptr || entry->hash != prepared->hash || entry->tokens != "excluded")
        difference = Format("  excluded now (%s), but not so recorded: %s\n", prepared->excluded, RecordAgain);
    } else {
      difference = ReadEntry(file, *section, entry, form, *prepared, end, *native);
      if (difference.empty()) {
        ++replay.compared;
        difference = CompareRuns(form, *native, RunFpuInterpreter(end));
        if (!difference.empty())
          difference += Format("  the CPU's result as recorded at %s\n", EntryPlace(file, *entry).c_str());
      }
    }
    if (difference.empty()) continue;
    if (++replay.mismatches <= ReportedMismatches)
      replay.report += Format("case %u differs from the CPU:\n", i) + DescribeCase(prepared->c) + difference;
  }
  return replay;
}
