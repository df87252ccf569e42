// The integer suite against the CPU's results recorded on x86: the same
// cases from the same tables and seeds, run in the interpreter, compared
// with what the recorded file says the CPU did. Every host runs these.
#pragma once

#include <cstdint>
#include <string>

#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/sweep_report.h"

// The report of every row of the table that differs from its record, in
// the form of the live comparison; empty when all agree. Rows the
// interpreter does not implement yet are left out and named in skipped.
std::string ReplayTable(const CaseTable& table, std::string& skipped);

// The cases of one shard of the bounded sweep against its record.
SweepSummary ReplaySweepShard(uint32_t shard);
