// The x87 tables against the CPU's results recorded on x86: the same cases
// from the same default seed, run in the interpreter, compared with what
// the recorded file says the x87 did. Every host runs these.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tests/diff/common/record_file.h"
#include "tests/diff/fpu/fpu_form.h"

struct FpuReplay {
  uint32_t compared = 0;
  int mismatches = 0;
  std::map<std::string, uint32_t> excluded;  // cases by the row's reason
  std::string report;                        // the first few mismatches, in the form of the live comparison
};

// Every case of the row against its section of the table's file.
FpuReplay ReplayFpuRow(const FpuForm& form, const RecordFile& file);
