// The case tables as GoogleTest parameters, for the test programs that run
// a test per table: the replay and the check that the recorded files are
// current.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/diff/integer/case_tables.h"

inline std::vector<const CaseTable*> TablePointers() {
  std::vector<const CaseTable*> tables;
  for (const CaseTable& table : CaseTables()) tables.push_back(&table);
  return tables;
}

inline std::string FamilyName(const ::testing::TestParamInfo<const CaseTable*>& info) { return info.param->family; }
