// The x87 suite's recorded files (../recorded): fpu/<table>.txt for each
// table of forms, a section per row and a line per case of the default seed,
// in order:
//
//   <input hash> [+<offset>=<bytes>]... [end=...]
//   <input hash> excluded
//
// The bytes are those of the compared data area that differ from what was
// expected: what PrepareData left, with the values stored taken as the
// values loaded (the registers unchanged but for the pushes and pops of the
// row) and the row's base line applied (what most cases share, such as the
// status word). The status word is at +58, the values stored from +60, a
// stored memory operand at +48, the status flags a row leaves at +5A. The
// status word is compared under the row's
// mask when replayed; the bits the mask leaves out are recorded as 0, so
// that every x86 processor records the same files.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/diff/fpu/fpu_form.h"
#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_runners.h"

std::string FpuTableFileName(const FpuTable& table);  // "fpu/<table>.txt"
std::string FpuTableHeader(const FpuTable& table);

// A case of a row ready to run: generated from the row's stream, its data
// area prepared (excluded or not) and copied out.
struct PreparedFpuCase {
  FpuCase c;
  const char* excluded;  // the row's reason, or null
  uint8_t data[FpuCompareSize];
  uint32_t hash;  // of the sequence's bytes and the prepared data, folded
};
void PrepareFpuCase(const FpuForm& form, uint32_t index, std::mt19937_64& random, const std::vector<uint8_t>& sequence,
                    PreparedFpuCase& out);

// Clears the status word bits of the native result that the row's mask
// leaves out.
void ClearUncomparedStatus(const FpuForm& form, FpuRunResult& native);

// The data area a case of the form is expected to end with before the base:
// the prepared one with the registers stored as they were loaded.
void ExpectedData(const FpuForm& form, const uint8_t* prepared, uint8_t* expected);

// The tokens of a native result (each with a blank before it), against the
// data area it started from and the row's base.
std::string FpuResultTokens(const FpuForm& form, const uint8_t* prepared, std::string_view base,
                            const FpuRunResult& native);

// The native result the tokens of an entry describe, from the same start and
// base; end is the EIP of a run that completed. Empty on success, otherwise
// the token that is wrong.
std::string ReadFpuResult(const FpuForm& form, std::string_view base, std::string_view tokens, const uint8_t* prepared,
                          uint32_t end, FpuRunResult& native);
