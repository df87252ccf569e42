// Every row of the tables against this machine's x87: thousands of random
// cases from a fixed seed, run natively and in the interpreter over the same
// bytes at the same address, the data areas compared.
#include <cctype>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/fpu_diff/fpu_compare.h"
#include "tests/fpu_diff/fpu_forms.h"
#include "tests/fpu_diff/fpu_operands.h"
#include "tests/fpu_diff/fpu_runners.h"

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
    FpuRunResult native = RunFpuNative();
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
