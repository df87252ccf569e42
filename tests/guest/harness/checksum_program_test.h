// The checksum programs of one folder against their native builds: the exit
// status of the real tarn binary, and the full 32-bit checksum of a run in
// this process. Each folder lists its programs and instantiates the tests:
//
//   const ChecksumProgram Programs[] = {{"sort", "indexed loads and stores"}, ...};
//   CHECKSUM_PROGRAM_TESTS(Integer, Programs);
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct ChecksumProgram {
  const char* name;       // programs/<name>.c
  const char* exercises;  // what the program is there to run
};

// One program at one optimisation level.
struct ChecksumCase {
  const ChecksumProgram* program;
  const char* level;  // "O0" or "O2"
};

// Names the case in test listings instead of printing its bytes.
void PrintTo(const ChecksumCase& c, std::ostream* out);
// "sort_O2".
std::string ChecksumCaseName(const testing::TestParamInfo<ChecksumCase>& info);
// Every program at -O0 and at -O2.
std::vector<ChecksumCase> ChecksumCases(std::span<const ChecksumProgram> programs);

class GuestProgram : public testing::TestWithParam<ChecksumCase> {};

// clang-format off
#define CHECKSUM_PROGRAM_TESTS(area, programs) \
  INSTANTIATE_TEST_SUITE_P(area, GuestProgram, testing::ValuesIn(ChecksumCases(programs)), ChecksumCaseName)
// clang-format on
