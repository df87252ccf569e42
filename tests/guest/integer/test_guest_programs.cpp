// The integer C guest programs against their checksums (the runner is the
// folder harness's), and the runtime's float-to-integer helpers.
#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "checksum_program_test.h"
#include "memory/guest_memory.h"
#include "run/run_guest.h"
#include "loader/pe_loader.h"

namespace {

using test_support::CePath;

// One row per program in programs/: its checksum at -O0 and at -O2, what it
// exercises.
// clang-format off
constexpr ChecksumProgram Programs[] = {
    {"recursion",    0x0614a213, "deep call chains, returns through many frames, 32-bit division"},
    {"switch_table", 0x84126202, "jump tables through memory, a byte-code interpreter loop"},
    {"int64",        0x3abde5af, "the runtime's 64-bit multiply, divide and remainder helpers, double-width shifts"},
    {"bits",         0xfd87f054, "bit scans, rotates, byte swaps, parity, sign extension, bit-fields"},
    {"strings",      0xd3db28d0, "REP MOVS, STOS, CMPS and SCAS through the runtime's memory and string functions"},
    {"sort",         0x104b123b, "indexed loads and stores, calls through function pointers"},
    {"hash",         0x47f7949e, "table lookups, byte loads, remainders by constants"},
};
// clang-format on

CHECKSUM_PROGRAM_TESTS(Integer, Programs);

constexpr int TimeLimitSeconds = 120;

TEST(GuestRuntime, FtolTruncatesUnderEveryRoundingModeAndRestoresTheControlWord) {
  GuestModule main;
  const std::string image = std::string(TARN_GUEST_PROGRAMS) + "/ftol.exe";
  ASSERT_TRUE(LoadFromFile(main, CePath(image).c_str())) << image;
  const uint32_t results = FindExport(&main, "Results");
  const uint32_t controlWords = FindExport(&main, "ControlWords");
  const uint32_t converted = FindExport(&main, "Converted");
  ASSERT_TRUE(results != 0 && controlWords != 0 && converted != 0);

  alarm(TimeLimitSeconds);
  RunGuest(main);
  alarm(0);

  const int64_t expected[4] = {2, -2, 1099511627776, 0};  // of 2.75, -2.75, 2^40 + 0.5, -0.5
  for (uint32_t mode = 0; mode < 3; ++mode) {
    for (uint32_t i = 0; i < 4; ++i) {
      for (uint32_t helper = 0; helper < 2; ++helper) {
        const uint32_t at = results + ((mode * 4 + i) * 2 + helper) * 8;
        const int64_t value = static_cast<int64_t>(MemRead32(at) | static_cast<uint64_t>(MemRead32(at + 4)) << 32);
        EXPECT_EQ(value, expected[i]) << (helper == 0 ? "_ftol2" : "_ftol") << ", value " << i << ", rounding mode "
                                      << mode;
      }
    }
    EXPECT_EQ(MemRead32(controlWords + 4 * mode) & 0x0C00, mode << 10) << "rounding mode " << mode << " not restored";
  }
  EXPECT_EQ(MemRead32(converted), 2u);
}

}  // namespace
