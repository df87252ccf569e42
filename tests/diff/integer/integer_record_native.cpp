#include "tests/diff/integer/integer_record_native.h"

#include <memory>
#include <vector>

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/integer_record.h"
#include "tests/diff/integer/native_runner.h"
#include "tests/diff/integer/sweep_bounded.h"
#include "tests/diff/integer/sweep_case.h"
#include "tests/diff/integer/sweep_report.h"

std::string RecordTable(const CaseTable& table) {
  std::string text = TableFileHeader(table);
  for (const DiffCase& row : table.rows) {
    Append(text, "row %s\n", row.text);
    PreparedRow prepared = PrepareRow(row);
    if (!prepared.error.empty()) {
      Append(text, "# %s\n", prepared.error.c_str());
      continue;
    }
    // Every state first, for what most of them share.
    std::vector<std::unique_ptr<RecordedState>> states;
    std::vector<const RecordedState*> pointers;
    std::vector<uint32_t> hashes;
    for (const InitialState& start : prepared.states) {
      auto state = std::make_unique<RecordedState>();
      state->initial = start.state;
      hashes.push_back(PrepareState(prepared, start, state->scratch));
      state->native = RunNativeOnScratch(start.state, prepared.end, state->scratch);
      KeepUncomparedFlags(state->native, start.state, row.flags.bits);
      pointers.push_back(state.get());
      states.push_back(std::move(state));
    }
    std::string base = IntegerRowBase(pointers);
    if (!base.empty()) Append(text, "base%s\n", base.c_str());
    for (size_t i = 0; i < states.size(); ++i) {
      const RecordedState& state = *states[i];
      Append(text, "%04X%s\n", hashes[i],
             IntegerResultTokens(state.initial, state.scratch, base, state.native).c_str());
    }
  }
  return text;
}

std::string RecordSweepShard(uint32_t shard) {
  auto native = std::make_unique<RunResult>();  // a page: kept off the stack and reused
  auto sweepCase = std::make_unique<SweepCase>();
  std::string text = SweepShardHeader(shard);
  std::string mapped = MapDiffAreas();
  if (!mapped.empty()) return text + "# " + mapped + "\n";
  for (uint32_t index = shard * CasesPerShard; index < (shard + 1) * CasesPerShard; ++index) {
    SweepCase& c = *sweepCase;
    GenerateCase(BoundedSeed, index, c);
    const uint32_t end = WriteCode(c.bytes, c.size);
    *native = RunNativeOnScratch(c.state, end, c.scratch);
    KeepUncomparedFlags(*native, c.state, ComparedFlags(c, *native).bits);
    Append(text, "%04X%s\n", IntegerInputHash(c.bytes, c.size, c.state, c.scratch),
           IntegerResultTokens(c.state, c.scratch, {}, *native).c_str());
  }
  return text;
}
