// The hand-written case tables of the cases_*.cpp files, each under the name
// of its family: the live comparison, the recorder and the replay all take
// their cases from here.
#pragma once

#include <ostream>
#include <span>
#include <vector>

#include "tests/diff/integer/diff_case.h"

struct CaseTable {
  const char* family;  // names the tests and the recorded file
  std::span<const DiffCase> rows;
};

// GoogleTest prints a parameter of a failed test with this.
inline void PrintTo(const CaseTable* table, std::ostream* out) { *out << table->family; }

// Every table, in the order of the family names.
const std::vector<CaseTable>& CaseTables();

// Called through DIFF_CASE_TABLE while the program starts.
bool AddCaseTable(const char* family, std::span<const DiffCase> rows);

// One line per table in the cases_*.cpp files. The tables must be linked as
// objects, not from an archive, or their lines never run.
#define DIFF_CASE_TABLE(family, table) [[maybe_unused]] static const bool family##Listed = AddCaseTable(#family, table)
