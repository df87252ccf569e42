// The integer suite's recorded files as this machine's CPU gives them now:
// what `make record-oracle` writes and what the check that the files are
// current compares them with. x86 hosts only.
#pragma once

#include <cstdint>
#include <string>

#include "tests/diff/integer/case_tables.h"

// The text of cases/<family>.txt: every row, every initial state.
std::string RecordTable(const CaseTable& table);

// The text of sweep/shard<n>.txt.
std::string RecordSweepShard(uint32_t shard);
