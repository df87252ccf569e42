// Every row of the tables against this machine's x87: thousands of random
// cases from a fixed seed, run natively and in the interpreter over the same
// bytes at the same address, the data areas compared.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/diff/fpu/fpu_compare.h"
#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_operands.h"
#include "tests/diff/fpu/fpu_runners.h"

// Names the row in test listings instead of printing its address.
void PrintTo(const FpuForm* form, std::ostream* out) { *out << '"' << form->name << '"'; }

namespace {

constexpr uint32_t CasesPerForm = 3000;
// Enough to see a pattern; the rest are counted.
constexpr int ReportedMismatches = 8;

// Each row has its own stream, keyed by its name so that adding a row does
// not change the cases of the others.
uint64_t RowSeed(uint64_t seed, const char* name) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char* p = name; *p != 0; ++p) hash = (hash ^ static_cast<uint8_t>(*p)) * 0x100000001B3ull;
  return seed ^ hash;
}

class FpuDiff : public testing::TestWithParam<const FpuForm*> {};

TEST_P(FpuDiff, MatchesTheCpu) {
  ASSERT_EQ(MapFpuAreas(), "");
  const FpuForm& form = *GetParam();
  uint64_t seed = FpuSeed();
  std::printf("%s: seed 0x%llX (FPU_DIFF_SEED picks another)\n", form.name, static_cast<unsigned long long>(seed));
  std::mt19937_64 random(RowSeed(seed, form.name));
  uint32_t end = WriteSequence(form);

  std::map<std::string, uint32_t> excluded;
  uint32_t compared = 0;
  int mismatches = 0;
  for (uint32_t i = 0; i < CasesPerForm; ++i) {
    FpuCase c = GenerateCase(form, i, random);
    if (form.excluded != nullptr) {
      if (const char* why = form.excluded(c)) {
        ++excluded[why];
        continue;
      }
    }
    PrepareData(c);
    FpuRunResult native = RunFpuNative(end);
    std::string range = OutsideNormalRange(form, native);
    ASSERT_EQ(range, "") << "case " << i << " leaves the normal range on the CPU:\n" << DescribeCase(c);
    PrepareData(c);
    FpuRunResult interpreter = RunFpuInterpreter(end);
    ++compared;
    std::string difference = CompareRuns(form, native, interpreter);
    if (difference.empty()) continue;
    if (++mismatches <= ReportedMismatches)
      ADD_FAILURE() << "case " << i << " differs from the CPU:\n" << DescribeCase(c) << difference;
  }
  std::printf("%s: %u cases compared, %d differ\n", form.name, compared, mismatches);
  for (const auto& [why, count] : excluded) std::printf("  %u excluded: %s\n", count, why.c_str());
  EXPECT_EQ(mismatches, 0);
}

// Operands whose exact result, rounded to the x87's 64-bit significand first
// and to a double then, ends one unit in the last place away from the
// correctly rounded double: what an emulation computing in extended precision
// gets wrong. Random operands hit one in a few thousand; these always do.
struct RoundingTrap {
  const char* row;  // a row of the arithmetic table
  uint64_t st0;
  uint64_t operand;  // the m64 operand, or the deepest loaded register (ST(i) of the row)
  uint64_t correct;  // the result rounded once
};

// clang-format off
const RoundingTrap RoundingTraps[] = {
    {"fadd st0, st1", 0x3FF0000000000000, 0x3CA0020000000000, 0x3FF0000000000001},  // 1 + 2^-53 + 2^-64
    {"fadd st0, st1", 0xBFFA9CF30F7D7DF5, 0xBC9FFE8E17984555, 0xBFFA9CF30F7D7DF5},
    {"fmul st0, st3", 0x40B91ED71CB345C1, 0x40BAE3627DA6D4A5, 0x41851B8EDE5B777B},
    {"fmul m64", 0xBF953F3BE19B7E0B, 0xBF0AF8F129E9C488, 0x3EB1E8AAD7720237},
    {"fdiv st0, st1", 0x41277B22F31175E1, 0xC0F131B23BFECAC6, 0xC025D9AA4D3BFAEF},
    {"fdiv m64", 0x40A1C805F463BB1E, 0xC1043C0732C992FC, 0xBF8C1ED618EE22D7},
    {"fsqrt", 0x416848D997F5BEDF, 0x3FF0000000000000, 0x40ABE06A86A4CF01},
    {"fsqrt", 0x3F5EE7ADDFD323CF, 0x3FF0000000000000, 0x3FA63CA5D08BDE27},
};
// clang-format on

double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

TEST(FpuDiffRounding, ResultsAreRoundedOnceLikeTheCpus) {
  ASSERT_EQ(MapFpuAreas(), "");
  for (const RoundingTrap& trap : RoundingTraps) {
    const FpuForm* form = nullptr;
    for (const FpuForm& row : ArithmeticForms)
      if (std::strcmp(row.name, trap.row) == 0) form = &row;
    ASSERT_NE(form, nullptr) << trap.row;
    FpuCase c = {};
    c.form = form;
    c.controlWord = DoublePrecisionControlWord;
    for (double& value : c.stack) value = 1.0;
    c.stack[0] = FromBits(trap.st0);
    if (form->mem == MemKind::Real64)
      std::memcpy(c.memory, &trap.operand, 8);
    else
      c.stack[form->stackIn - 1] = FromBits(trap.operand);

    uint32_t end = WriteSequence(*form);
    PrepareData(c);
    FpuRunResult native = RunFpuNative(end);
    uint64_t stored;
    std::memcpy(&stored, native.data + (FpuStackOutSlots - FpuDataBase), 8);
    ASSERT_EQ(stored, trap.correct) << "the CPU itself rounds twice: the precision control did not take\n"
                                    << DescribeCase(c);
    PrepareData(c);
    std::string difference = CompareRuns(*form, native, RunFpuInterpreter(end));
    EXPECT_EQ(difference, "") << DescribeCase(c);
  }
}

std::vector<const FpuForm*> Pointers(std::span<const FpuForm> rows) {
  std::vector<const FpuForm*> out;
  for (const FpuForm& row : rows) out.push_back(&row);
  return out;
}

std::string RowName(const testing::TestParamInfo<const FpuForm*>& info) {
  std::string name;
  for (const char* p = info.param->name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, FpuDiff, testing::ValuesIn(Pointers(ArithmeticForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Transfer, FpuDiff, testing::ValuesIn(Pointers(TransferForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Compare, FpuDiff, testing::ValuesIn(Pointers(CompareForms)), RowName);

}  // namespace
