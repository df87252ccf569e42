// The checksum programs of one folder against the folder's table of their
// checksums: the debug output and the exit status of the real tarn binary,
// and the checksum of a run in this process. On an x86 host each row is
// also held to the checksum its native build prints. Each folder lists its
// programs and instantiates the tests:
//
//   constexpr ChecksumProgram Programs[] = {{"sort", 0x104b123b, "indexed loads and stores"}, ...};
//   CHECKSUM_PROGRAM_TESTS(Integer, Programs);
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct ChecksumProgram {
  const char* name;       // programs/<name>.c
  uint32_t checksum;      // what the program computes in every build
  const char* exercises;  // what the program is there to run
};

// One program in one build.
struct ChecksumCase {
  const ChecksumProgram* program;
  const char* level;  // "O0", "O2" (both for the 386) or "i686" (-O2 for the Pentium Pro)
};

// Names the case in test listings instead of printing its bytes.
void PrintTo(const ChecksumCase& c, std::ostream* out);
void PrintTo(const ChecksumProgram& program, std::ostream* out);
// "sort_O2".
std::string ChecksumCaseName(const testing::TestParamInfo<ChecksumCase>& info);
// "sort".
std::string ChecksumProgramName(const testing::TestParamInfo<ChecksumProgram>& info);
// Every program at -O0 and -O2 for the 386, and at -O2 for the i686.
std::vector<ChecksumCase> ChecksumCases(std::span<const ChecksumProgram> programs);

class GuestProgram : public testing::TestWithParam<ChecksumCase> {};
class GuestProgramTable : public testing::TestWithParam<ChecksumProgram> {};

// The table against the native builds, where there are any (x86 hosts).
// clang-format off
#ifdef TARN_NATIVE_PROGRAMS
#define CHECKSUM_TABLE_TESTS(area, programs) \
  INSTANTIATE_TEST_SUITE_P(area, GuestProgramTable, testing::ValuesIn(programs), ChecksumProgramName);
#else
#define CHECKSUM_TABLE_TESTS(area, programs)
#endif

#define CHECKSUM_PROGRAM_TESTS(area, programs) \
  CHECKSUM_TABLE_TESTS(area, programs) \
  INSTANTIATE_TEST_SUITE_P(area, GuestProgram, testing::ValuesIn(ChecksumCases(programs)), ChecksumCaseName)
// clang-format on
