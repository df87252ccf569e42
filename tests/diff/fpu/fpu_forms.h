// The differential tables, one file per instruction family.
#pragma once

#include <span>

#include "tests/diff/fpu/fpu_form.h"

extern const std::span<const FpuForm> ArithmeticForms;  // fpu_forms_arith.cpp
extern const std::span<const FpuForm> TransferForms;    // fpu_forms_transfer.cpp
extern const std::span<const FpuForm> CompareForms;     // fpu_forms_compare.cpp
