// Runs a case table: every row is a test, every initial state of a row runs
// natively and in the interpreter, and the test fails with the report of the
// first differing states.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/diff/integer/diff_case.h"

class DiffCaseTest : public ::testing::TestWithParam<DiffCase> {};

// Empty when every initial state agrees.
std::string RunDiffCase(const DiffCase& diffCase);

struct DiffCaseName {
  std::string operator()(const ::testing::TestParamInfo<DiffCase>& info) const { return CaseTestName(info.param.text); }
};

// One line per table in the cases_*.cpp files.
// clang-format off
#define DIFF_CASE_TABLE(family, table) \
  INSTANTIATE_TEST_SUITE_P(family, DiffCaseTest, ::testing::ValuesIn(table), DiffCaseName())
// clang-format on
