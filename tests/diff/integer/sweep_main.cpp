// The long randomised sweep (`make soak`): a seed from the clock unless
// TARN_SOAK_SEED names one, TARN_SOAK_CASES cases; TARN_SOAK_REPLAY runs one
// case of the seed again and prints it whether or not it differs.
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/sweep_run.h"

namespace {

constexpr uint32_t DefaultCases = 2000000;

// Reads an unsigned number (decimal, or hex with 0x) from the environment.
bool ReadNumber(const char* name, uint64_t& value) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == 0) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long number = std::strtoull(text, &end, 0);
  if (errno != 0 || *end != 0) {
    std::fprintf(stderr, "soak: %s=\"%s\" is not a number\n", name, text);
    std::exit(2);
  }
  value = number;
  return true;
}

int Replay(uint64_t seed, uint32_t index) {
  auto sweepCase = std::make_unique<SweepCase>();
  GenerateCase(seed, index, *sweepCase);
  std::printf("soak: seed 0x%016" PRIX64 ", case %u: %s\n  bytes %s", seed, index, DescribeCase(*sweepCase).c_str(),
              HexBytes(sweepCase->bytes, sweepCase->size).c_str());
  std::printf("\n  flags compared 0x%08X: %s\n", sweepCase->flags.bits, sweepCase->flags.reason);
  std::string report = RunSweepCase(*sweepCase);
  if (report.empty()) {
    std::printf("  the CPU and the interpreter agree\n");
    return 0;
  }
  std::printf("%s", report.c_str());
  return 1;
}

}  // namespace

int main() {
  uint64_t seed = 0;
  if (!ReadNumber("TARN_SOAK_SEED", seed))
    seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t replay = 0;
  if (ReadNumber("TARN_SOAK_REPLAY", replay)) return Replay(seed, static_cast<uint32_t>(replay));
  uint64_t cases = DefaultCases;
  ReadNumber("TARN_SOAK_CASES", cases);
  if (cases == 0 || cases > 0xFFFFFFFFull) {
    std::fprintf(stderr, "soak: TARN_SOAK_CASES must be 1..4294967295\n");
    return 2;
  }

  std::printf("soak: seed 0x%016" PRIX64 ", %" PRIu64 " cases (set TARN_SOAK_SEED to run them again)\n", seed, cases);
  std::fflush(stdout);
  // In slices, so that a long run shows it is alive and a failure shows early.
  const uint32_t total = static_cast<uint32_t>(cases);
  const uint32_t slice = total < 10 ? total : total / 10;
  uint32_t differing = 0;
  SweepSummary all = StartSummary(seed, 0, 0);
  for (uint32_t first = 0; first < total; first += slice) {
    uint32_t count = total - first < slice ? total - first : slice;
    SweepSummary part = RunSweep(seed, first, count);
    differing += part.differing;
    for (size_t r = 0; r < part.rows.size(); ++r) {
      RowTally& into = all.rows[r];
      into.cases += part.rows[r].cases;
      into.nativeFaults += part.rows[r].nativeFaults;
      if (into.differing == 0 && part.rows[r].differing != 0) into.example = part.rows[r].example;
      into.differing += part.rows[r].differing;
    }
    std::printf("soak: %u of %u cases run, %u differ\n", first + count, total, differing);
    std::fflush(stdout);
  }
  all.count = total;
  all.differing = differing;
  std::printf("%s", FormatSummary(all).c_str());
  return differing == 0 ? 0 : 1;
}
