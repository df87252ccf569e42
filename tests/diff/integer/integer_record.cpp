#include "tests/diff/integer/integer_record.h"

#include <cstring>
#include <memory>

#include "memory/guest_memory.h"
#include "tests/diff/common/record_file.h"
#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_areas.h"
#include "tests/diff/integer/sweep_bounded.h"

namespace {

constexpr const char* RegisterTokens[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};

constexpr const char* LineFormat =
    "# A line per %s: <input hash> [fl=<EFLAGS>] [<register>=<value>]... [+<scratch offset>=<bytes>]... "
    "[end=<signal>@<EIP>[:<address>] when it faulted], where the result differs from the start %s\n";

}  // namespace

std::string TableFileName(const CaseTable& table) { return std::string("cases/") + table.family + ".txt"; }

std::string SweepShardFileName(uint32_t shard) { return Format("sweep/shard%u.txt", shard); }

std::string TableFileHeader(const CaseTable& table) {
  std::string text = Format(
      "# What the CPU gives for the %s case table of tests/diff/integer/cases_*.cpp, recorded by `make "
      "record-oracle`.\n",
      table.family);
  return text + Format(LineFormat, "initial state of a row", "with the row's base line applied");
}

std::string SweepShardHeader(uint32_t shard) {
  std::string text = Format(
      "# What the CPU gives for shard %u of the bounded sweep, seed 0x%016llX, cases %u..%u, recorded by `make "
      "record-oracle`.\n",
      shard, static_cast<unsigned long long>(BoundedSeed), shard * CasesPerShard, (shard + 1) * CasesPerShard - 1);
  return text + Format(LineFormat, "case, in order", "of the case");
}

PreparedRow PrepareRow(const DiffCase& row) {
  PreparedRow prepared;
  if (!ParseHexBytes(row.bytes, prepared.bytes)) {
    prepared.error = Format("case \"%s\": bad instruction bytes \"%s\"", row.text, row.bytes);
    return prepared;
  }
  prepared.error = MapDiffAreas();
  if (!prepared.error.empty()) return prepared;
  prepared.end = WriteCode(prepared.bytes.data(), prepared.bytes.size());
  prepared.states = InitialStates(row);
  if (prepared.states.empty()) prepared.error = Format("case \"%s\" names no initial states", row.text);
  return prepared;
}

uint32_t PrepareState(const PreparedRow& row, const InitialState& start, uint8_t* image) {
  FillScratch(start.scratchSeed);
  std::memcpy(image, GuestPointer(DIFF_SCRATCH_BASE), DIFF_SCRATCH_SIZE);
  return IntegerInputHash(row.bytes.data(), row.bytes.size(), start.state, image);
}

uint32_t IntegerInputHash(const uint8_t* bytes, size_t size, const MachineState& initial, const uint8_t* scratch) {
  InputHash hash;
  hash.Add(bytes, size);
  hash.Add(initial.gpr, sizeof initial.gpr);
  hash.Add(&initial.eflags, sizeof initial.eflags);
  hash.Add(scratch, DIFF_SCRATCH_SIZE);
  return hash.Folded();
}

void KeepUncomparedFlags(RunResult& native, const MachineState& initial, uint32_t compared) {
  native.eflags = (native.eflags & compared) | (initial.eflags & ~compared);
}

std::string IntegerRowBase(const std::vector<const RecordedState*>& states) {
  std::string tokens;
  std::vector<uint64_t> values(states.size());
  uint64_t common;
  for (size_t k = 0; k < states.size(); ++k) values[k] = states[k]->native.eflags;
  if (MajorityValue(values, common)) Append(tokens, " fl=%X", static_cast<uint32_t>(common));
  // A register a state leaves alone votes for no change.
  constexpr uint64_t Unchanged = 1ull << 32;
  for (int r = 0; r < 8; ++r) {
    for (size_t k = 0; k < states.size(); ++k) {
      const RecordedState& s = *states[k];
      values[k] = s.native.gpr[r] != s.initial.gpr[r] ? s.native.gpr[r] : Unchanged;
    }
    if (MajorityValue(values, common) && common != Unchanged)
      Append(tokens, " %s=%X", RegisterTokens[r], static_cast<uint32_t>(common));
  }
  std::vector<ByteChange> changes;
  for (const RecordedState* s : states) changes.push_back({s->scratch, s->native.scratch});
  AppendMajorityChanges(tokens, changes, DIFF_SCRATCH_SIZE);
  return tokens;
}

std::string IntegerResultTokens(const MachineState& initial, const uint8_t* scratch, std::string_view base,
                                const RunResult& native) {
  std::string tokens;
  if (native.outcome == Outcome::Runaway) {
    AppendEnd(tokens, native);
    return tokens;
  }
  auto expected = std::make_unique<RunResult>();
  ReadIntegerResult(base, {}, initial, scratch, native.eip, *expected);
  if (native.eflags != expected->eflags) Append(tokens, " fl=%X", native.eflags);
  for (int r = 0; r < 8; ++r)
    if (native.gpr[r] != expected->gpr[r]) Append(tokens, " %s=%X", RegisterTokens[r], native.gpr[r]);
  AppendChanges(tokens, expected->scratch, native.scratch, DIFF_SCRATCH_SIZE);
  AppendEnd(tokens, native);
  return tokens;
}

std::string ReadIntegerResult(std::string_view base, std::string_view tokens, const MachineState& initial,
                              const uint8_t* scratch, uint32_t codeEnd, RunResult& native) {
  static_cast<RunEnd&>(native) = RunEnd{};
  native.eip = codeEnd;
  std::memcpy(native.gpr, initial.gpr, sizeof native.gpr);
  native.eflags = initial.eflags;
  std::memcpy(native.scratch, scratch, DIFF_SCRATCH_SIZE);
  for (std::string_view part : {base, tokens})
    for (std::string_view token : SplitTokens(part)) {
      bool known = false;
      if (token.starts_with("fl=")) {
        known = ParseHex32(token.substr(3), native.eflags);
      } else if (token.starts_with("+")) {
        known = ApplyChange(token, native.scratch, DIFF_SCRATCH_SIZE);
      } else if (token.starts_with("end=")) {
        known = ParseEnd(token, native);
      } else {
        for (int r = 0; r < 8 && !known; ++r)
          if (token.substr(0, 4) == std::string(RegisterTokens[r]) + "=")
            known = ParseHex32(token.substr(4), native.gpr[r]);
      }
      if (!known) return Format("a token it cannot read: \"%.*s\"", static_cast<int>(token.size()), token.data());
    }
  return {};
}
