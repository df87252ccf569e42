// Random starting values for the rows of the differential tables.
#pragma once

#include <cstdint>
#include <random>

#include "tests/diff/fpu/fpu_form.h"

// The seed every run starts from unless FPU_DIFF_SEED names another; the
// recorded results are of this one.
constexpr uint64_t DefaultFpuSeed = 0x7A4E87F0D15EEDull;
uint64_t FpuSeed();

// The cases of every row.
constexpr uint32_t CasesPerForm = 3000;

// Each row has its own stream, keyed by its name so that adding a row does
// not change the cases of the others.
uint64_t RowSeed(uint64_t seed, const char* name);

// Case number `index` of a form: its control word (double precision, the
// row's rounding control) and values from the row's domains.
FpuCase GenerateCase(const FpuForm& form, uint32_t index, std::mt19937_64& random);

// The 80-bit image of a finite double as the hardware's FSTP m80 writes it.
void ToReal80(double value, uint8_t out[10]);

// Precision control 53 bits (double), all exceptions masked.
constexpr uint16_t DoublePrecisionControlWord = 0x027F;
