// Every row of the tables against this machine's x87: thousands of random
// cases from a fixed seed, run natively and in the interpreter over the same
// bytes at the same address, the data areas compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "tests/diff/fpu/fpu_compare.h"
#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_operands.h"
#include "tests/diff/fpu/fpu_runners.h"
#include "tests/diff/fpu/fpu_test_rows.h"
#include "tests/diff/fpu/fpu_traps.h"

namespace {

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

TEST(FpuDiffRounding, ResultsAreRoundedOnceLikeTheCpus) {
  ASSERT_EQ(MapFpuAreas(), "");
  for (const RoundingTrap& trap : RoundingTraps) {
    FpuCase c;
    uint32_t end = PrepareTrap(trap, c);
    ASSERT_NE(end, 0u) << trap.row;
    FpuRunResult native = RunFpuNative(end);
    ASSERT_EQ(StoredResult(native.data), trap.correct)
        << "the CPU itself rounds twice: the precision control did not take\n"
        << DescribeCase(c);
    PrepareData(c);
    std::string difference = CompareRuns(*c.form, native, RunFpuInterpreter(end));
    EXPECT_EQ(difference, "") << DescribeCase(c);
  }
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, FpuDiff, testing::ValuesIn(Pointers(ArithmeticForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Transfer, FpuDiff, testing::ValuesIn(Pointers(TransferForms)), RowName);
INSTANTIATE_TEST_SUITE_P(Compare, FpuDiff, testing::ValuesIn(Pointers(CompareForms)), RowName);

}  // namespace
