#include "tests/diff/fpu/fpu_record_native.h"

#include <array>
#include <random>
#include <vector>

#include "tests/diff/common/record_file.h"
#include "tests/diff/common/report_text.h"
#include "tests/diff/fpu/fpu_operands.h"
#include "tests/diff/fpu/fpu_record.h"

std::string RecordFpuTable(const FpuTable& table) {
  std::string text = FpuTableHeader(table);
  std::string mapped = MapFpuAreas();
  if (!mapped.empty()) return text + "# " + mapped + "\n";
  for (const FpuForm& form : *table.forms) {
    Append(text, "row %s\n", form.name);
    std::mt19937_64 random(RowSeed(DefaultFpuSeed, form.name));
    const uint32_t end = WriteSequence(form);
    uint32_t offset = 0;
    const std::vector<uint8_t> sequence = BuildSequence(form, offset);
    // Every case first, for what most of them share.
    std::vector<PreparedFpuCase> cases(CasesPerForm);
    std::vector<FpuRunResult> results(CasesPerForm);
    std::vector<std::array<uint8_t, FpuCompareSize>> expected(CasesPerForm);
    std::vector<ByteChange> changes;
    for (uint32_t i = 0; i < CasesPerForm; ++i) {
      PrepareFpuCase(form, i, random, sequence, cases[i]);
      if (cases[i].excluded != nullptr) continue;
      results[i] = RunFpuNative(end);
      ClearUncomparedStatus(form, results[i]);
      ExpectedData(form, cases[i].data, expected[i].data());
      changes.push_back({expected[i].data(), results[i].data});
    }
    std::string base;
    AppendMajorityChanges(base, changes, FpuCompareSize);
    if (!base.empty()) Append(text, "base%s\n", base.c_str());
    for (uint32_t i = 0; i < CasesPerForm; ++i) {
      if (cases[i].excluded != nullptr)
        Append(text, "%04X excluded\n", cases[i].hash);
      else
        Append(text, "%04X%s\n", cases[i].hash, FpuResultTokens(form, cases[i].data, base, results[i]).c_str());
    }
  }
  return text;
}
