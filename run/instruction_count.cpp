#include "run/instruction_count.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint64_t GuestInstructions = 0;

bool InstructionCountingEnabled() {
  // Read once: the driver and the exit service must agree for the whole run.
  static const bool enabled = [] {
    const char* value = std::getenv("TARN_COUNT_INSTRUCTIONS");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void ReportInstructionCount() {
  if (!InstructionCountingEnabled()) return;
  std::fprintf(stderr, "tarn: %llu guest instructions\n", static_cast<unsigned long long>(GuestInstructions));
  std::fflush(stderr);
}
