// The three fixed pages both runs share: code, control and scratch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/diff/integer/native_layout.h"

// Maps the pages once per process. Returns an empty string on success,
// otherwise a message naming the address that could not be mapped.
std::string MapDiffAreas();

// Copies the instruction bytes to DIFF_CODE_BASE, appends the jump to the
// capture stub and fills the rest of the page with INT3, so that a native run
// that strays from the bytes stops with SIGTRAP. Returns the end address of
// the bytes: the EIP at which both runs stop.
uint32_t WriteCode(const uint8_t* bytes, size_t size);

// Resets the scratch page to the byte pattern of the seed.
void FillScratch(uint32_t seed);

// Resets the scratch page to a prepared image of DIFF_SCRATCH_SIZE bytes, for
// cases that place chosen values (a divisor, a return address) in memory.
void LoadScratch(const uint8_t* image);
