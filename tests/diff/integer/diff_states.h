// The initial states of a case: registers from a fixed set of interesting
// values, flags over their combinations, the same list on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/diff/integer/diff_case.h"
#include "tests/diff/integer/run_result.h"

// Bit 1, IF and ID: what the interpreter starts with and what a user-mode
// process can hold natively.
constexpr uint32_t BaseEflags = 0x00200202;

struct InitialState {
  MachineState state;
  uint32_t scratchSeed;  // the scratch page pattern of this state
};

// The values every register runs through: the edges of the 8-, 16- and
// 32-bit ranges, then a few values from a fixed seed.
const std::vector<uint32_t>& SweepValues();

// EFLAGS with the status flags of combination 0..63 (bit 0 CF, 1 PF, 2 AF,
// 3 ZF, 4 SF, 5 OF) over BaseEflags.
uint32_t StatusFlagCombination(uint32_t combination);

std::vector<InitialState> InitialStates(const DiffCase& diffCase);
