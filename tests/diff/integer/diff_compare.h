// Compares a native run with an interpreter run of the same bytes from the
// same state and writes what differs for a reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/diff/integer/diff_case.h"
#include "tests/diff/integer/run_result.h"

struct RunContext {
  const char* text;  // the instructions as the case names them
  const std::vector<uint8_t>* bytes;
  MachineState initial;
  FlagMask flags;
  int nativeSignal;  // what the case expects natively, 0 to complete
  // A signal the bytes may raise or not, depending on the operands (a divide
  // by a register value): the CPU may complete or raise this one.
  int allowedSignal = 0;
};

// How many differing states of one case a report shows: enough to see the
// pattern of a fault without burying it.
constexpr int ReportedStates = 3;

// Empty when the runs agree: same outcome, all eight registers, EIP, EFLAGS
// under the mask and the whole scratch page. Otherwise a report that shows
// the bytes, the initial state and both results side by side and names every
// register, flag and memory byte that differs.
std::string CompareRuns(const RunContext& context, const RunResult& native, const RunResult& interpreter);

// "CF ZF IF": the names of the set bits of an EFLAGS value.
std::string FlagNames(uint32_t eflags);
