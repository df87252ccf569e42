// The integer suite's recorded files (../recorded): cases/<family>.txt for
// each case table, one section per row and one line per initial state, and
// sweep/shard<n>.txt for the bounded sweep, one line per generated case, in
// order:
//
//   <input hash> [fl=<EFLAGS>] [<register>=<value>]... [+<offset>=<bytes>]... [end=...]
//
// What a line says is where the CPU's result differs from what was expected:
// the initial registers, flags and scratch page with the row's base line
// applied (a table row's base holds the results most of its states share;
// the sweep has none). EFLAGS are compared under the case's mask when
// replayed; the bits it leaves out are recorded as they were before the
// instruction, so that every x86 processor records the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/diff_states.h"
#include "tests/diff/integer/run_result.h"

std::string TableFileName(const CaseTable& table);  // "cases/<family>.txt"
std::string SweepShardFileName(uint32_t shard);     // "sweep/shard<n>.txt"

// The comment at the start of a file.
std::string TableFileHeader(const CaseTable& table);
std::string SweepShardHeader(uint32_t shard);

// A row ready to run: its bytes written to the code page, its initial states
// listed. error is set when the row itself is wrong.
struct PreparedRow {
  std::vector<uint8_t> bytes;
  uint32_t end = 0;
  std::vector<InitialState> states;
  std::string error;
};
PreparedRow PrepareRow(const DiffCase& row);

// Fills the scratch page of a state, copies it to image (DIFF_SCRATCH_SIZE
// bytes) and returns the folded hash of the state's inputs.
uint32_t PrepareState(const PreparedRow& row, const InitialState& start, uint8_t* image);

// The folded hash of the bytes, the initial registers and flags, and the
// scratch page.
uint32_t IntegerInputHash(const uint8_t* bytes, size_t size, const MachineState& initial, const uint8_t* scratch);

// Sets the EFLAGS bits of the native result that the comparison leaves out
// (those outside compared) to their initial values.
void KeepUncomparedFlags(RunResult& native, const MachineState& initial, uint32_t compared);

// One state of a row as the recorder holds it.
struct RecordedState {
  MachineState initial;
  uint8_t scratch[DIFF_SCRATCH_SIZE];  // the image it started from
  RunResult native;
};

// The base line's tokens for a row: the flags, registers and scratch bytes
// more than half of its states end with.
std::string IntegerRowBase(const std::vector<const RecordedState*>& states);

// The tokens of a native result (each with a blank before it), against the
// state and scratch image it started from and the row's base.
std::string IntegerResultTokens(const MachineState& initial, const uint8_t* scratch, std::string_view base,
                                const RunResult& native);

// The native result the tokens of an entry describe, from the same start and
// base; codeEnd is the EIP of a run that completed. Empty on success,
// otherwise the token that is wrong.
std::string ReadIntegerResult(std::string_view base, std::string_view tokens, const MachineState& initial,
                              const uint8_t* scratch, uint32_t codeEnd, RunResult& native);
