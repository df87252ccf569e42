#include "tests/diff/common/record_check.h"

#include "tests/diff/common/record_file.h"
#include "tests/diff/common/report_text.h"

namespace {

// Enough to see what changed; the rest are counted.
constexpr int ReportedCases = 8;

struct Findings {
  std::string text;
  int count = 0;

  void Add(const std::string& finding) {
    if (++count <= ReportedCases) text += finding;
  }
};

std::string RowName(const RecordSection& section) {
  return section.name.empty() ? std::string() : "row \"" + std::string(section.name) + "\", ";
}

std::string Quoted(std::string_view tokens) { return "\"" + std::string(tokens) + "\""; }

void CompareSection(const RecordFile& recorded, const RecordSection& now, uint32_t firstCase, Findings& findings) {
  const RecordSection* was = FindSection(recorded, now.name);
  if (was == nullptr) {
    if (!now.entries.empty()) findings.Add(Format("  %sis not recorded\n", RowName(now).c_str()));
    return;
  }
  for (uint32_t i = 0; i < now.entries.size(); ++i) {
    const RecordEntry& entry = now.entries[i];
    const RecordEntry* old = FindEntry(*was, i);
    std::string where = Format("  %scase %u", RowName(now).c_str(), firstCase + i);
    if (old == nullptr) {
      findings.Add(where + ": not recorded\n");
    } else if (old->hash != entry.hash) {
      findings.Add(Format("%s: starts from other inputs than recorded at %s (input hash %04X, recorded %04X)\n",
                          where.c_str(), EntryPlace(recorded, *old).c_str(), entry.hash, old->hash));
    } else if (old->tokens != entry.tokens) {
      findings.Add(Format("%s: the CPU gives %s,\n    recorded at %s: %s\n", where.c_str(),
                          Quoted(entry.tokens).c_str(), EntryPlace(recorded, *old).c_str(),
                          Quoted(old->tokens).c_str()));
    }
  }
  for (uint32_t i = static_cast<uint32_t>(now.entries.size()); i < was->entries.size(); ++i)
    findings.Add(Format("  %scase %u, recorded at %s, is no longer generated\n", RowName(now).c_str(), firstCase + i,
                        EntryPlace(recorded, was->entries[i]).c_str()));
}

}  // namespace

std::string CheckRecordCurrent(const std::string& text, const std::string& path, uint32_t firstCase) {
  RecordFile now, recorded;
  std::string error = ParseRecordText("(the CPU now)", text, now);
  if (!error.empty()) return error + "\n";
  error = LoadRecordFile(path, recorded);
  if (!error.empty()) return error + "\n";
  Findings findings;
  for (const RecordSection& section : now.sections) CompareSection(recorded, section, firstCase, findings);
  for (const RecordSection& section : recorded.sections)
    if (!section.entries.empty() && FindSection(now, section.name) == nullptr)
      findings.Add(Format("  %sis recorded but no longer in the table\n", RowName(section).c_str()));
  if (findings.count == 0) return {};
  std::string report = Format("%s is not what the CPU gives now: %d %s\n", path.c_str(), findings.count,
                              findings.count == 1 ? "case differs" : "cases differ");
  report += findings.text;
  if (findings.count > ReportedCases) report += "  ...\n";
  return report + "record it again with `make record-oracle` and commit it with the change to the cases\n";
}
