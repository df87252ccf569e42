// The rows of the tables as GoogleTest parameters, for the test programs that
// run a test per row: the live comparison and the replay.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tests/diff/fpu/fpu_form.h"

// Names the row in test listings instead of printing its address.
inline void PrintTo(const FpuForm* form, std::ostream* out) { *out << '"' << form->name << '"'; }

inline std::vector<const FpuForm*> Pointers(std::span<const FpuForm> rows) {
  std::vector<const FpuForm*> out;
  for (const FpuForm& row : rows) out.push_back(&row);
  return out;
}

// "fadd st0, st1" -> "fadd_st0__st1".
inline std::string RowName(const testing::TestParamInfo<const FpuForm*>& info) {
  std::string name;
  for (const char* p = info.param->name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}
