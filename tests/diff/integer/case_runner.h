// Runs the case tables against the CPU: every row is a test, every initial
// state of a row runs natively and in the interpreter, and the test fails
// with the report of the first differing states.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/diff/integer/case_tables.h"

// A row and the family of its table.
struct TableRow {
  const char* family;
  const DiffCase* row;
};

// GoogleTest prints a parameter of a failed test with this.
inline void PrintTo(const TableRow& row, std::ostream* out) { *out << row.family << " \"" << row.row->text << '"'; }

// Every row of every table, in the order of CaseTables().
std::vector<TableRow> AllTableRows();

// "Mov_mov_ebx_8_cl": the family, then the row's text.
std::string TableRowName(const ::testing::TestParamInfo<TableRow>& info);

// Empty when every initial state agrees.
std::string RunDiffCase(const DiffCase& diffCase);
