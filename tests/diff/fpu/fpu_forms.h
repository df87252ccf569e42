// The differential tables, one file per instruction family.
#pragma once

#include <ostream>
#include <span>

#include "tests/diff/fpu/fpu_form.h"

extern const std::span<const FpuForm> ArithmeticForms;  // fpu_forms_arith.cpp
extern const std::span<const FpuForm> TransferForms;    // fpu_forms_transfer.cpp
extern const std::span<const FpuForm> CompareForms;     // fpu_forms_compare.cpp

// The tables by name: the tests and the recorded files are named after them.
struct FpuTable {
  const char* name;
  const std::span<const FpuForm>* forms;
};
inline void PrintTo(const FpuTable& table, std::ostream* out) { *out << table.name; }
inline constexpr FpuTable FpuTables[] = {
    {"Arithmetic", &ArithmeticForms},
    {"Transfer", &TransferForms},
    {"Compare", &CompareForms},
};
