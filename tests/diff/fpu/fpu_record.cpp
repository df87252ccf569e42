#include "tests/diff/fpu/fpu_record.h"

#include <cstring>

#include "memory/guest_memory.h"
#include "tests/diff/common/record_file.h"
#include "tests/diff/common/report_text.h"
#include "tests/diff/fpu/fpu_operands.h"

std::string FpuTableFileName(const FpuTable& table) { return std::string("fpu/") + table.name + ".txt"; }

std::string FpuTableHeader(const FpuTable& table) {
  return Format(
      "# What the x87 gives for the %s table of tests/diff/fpu/fpu_forms_*.cpp, seed 0x%llX, %u cases a row, "
      "recorded by `make record-oracle`.\n"
      "# A line per case, in order: <input hash> [+<data offset>=<bytes> where they differ from the start, the values "
      "stored taken as the values loaded]... [end=<signal>@<EIP>[:<address>] when it faulted], or <input hash> "
      "excluded\n",
      table.name, static_cast<unsigned long long>(DefaultFpuSeed), CasesPerForm);
}

void PrepareFpuCase(const FpuForm& form, uint32_t index, std::mt19937_64& random, const std::vector<uint8_t>& sequence,
                    PreparedFpuCase& out) {
  out.c = GenerateCase(form, index, random);
  out.excluded = form.excluded != nullptr ? form.excluded(out.c) : nullptr;
  PrepareData(out.c);
  std::memcpy(out.data, GuestPointer(FpuDataBase), FpuCompareSize);
  InputHash hash;
  hash.Add(sequence.data(), sequence.size());
  hash.Add(out.data, FpuCompareSize);
  out.hash = hash.Folded();
}

void ClearUncomparedStatus(const FpuForm& form, FpuRunResult& native) {
  uint8_t* status = native.data + (FpuStatusSlot - FpuDataBase);
  status[0] &= static_cast<uint8_t>(form.statusMask);
  status[1] &= static_cast<uint8_t>(form.statusMask >> 8);
}

void ExpectedData(const FpuForm& form, const uint8_t* prepared, uint8_t* expected) {
  std::memcpy(expected, prepared, FpuCompareSize);
  // ST(k) after the row is ST(k + pops) before it.
  const int pops = form.stackIn - form.stackOut;
  for (int k = 0; k < form.stackOut; ++k)
    if (k + pops >= 0 && k + pops < 8)
      std::memcpy(expected + (FpuStackOutSlots - FpuDataBase) + 8 * k,
                  prepared + (FpuStackInSlots - FpuDataBase) + 8 * (k + pops), 8);
}

std::string FpuResultTokens(const FpuForm& form, const uint8_t* prepared, std::string_view base,
                            const FpuRunResult& native) {
  std::string tokens;
  if (native.outcome != Outcome::Runaway) {
    FpuRunResult expected;
    ReadFpuResult(form, base, {}, prepared, native.eip, expected);
    AppendChanges(tokens, expected.data, native.data, FpuCompareSize);
  }
  AppendEnd(tokens, native);
  return tokens;
}

std::string ReadFpuResult(const FpuForm& form, std::string_view base, std::string_view tokens, const uint8_t* prepared,
                          uint32_t end, FpuRunResult& native) {
  static_cast<RunEnd&>(native) = RunEnd{};
  native.eip = end;
  ExpectedData(form, prepared, native.data);
  for (std::string_view part : {base, tokens})
    for (std::string_view token : SplitTokens(part)) {
      bool known =
          token.starts_with("end=") ? ParseEnd(token, native) : ApplyChange(token, native.data, FpuCompareSize);
      if (!known) return Format("a token it cannot read: \"%.*s\"", static_cast<int>(token.size()), token.data());
    }
  return {};
}
