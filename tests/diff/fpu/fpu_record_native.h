// The x87 suite's recorded files as this machine's x87 gives them now: what
// `make record-oracle` writes and what the check that the files are current
// compares them with. x86 hosts only.
#pragma once

#include <string>

#include "tests/diff/fpu/fpu_forms.h"

// The text of fpu/<table>.txt: every row, every case of the default seed.
std::string RecordFpuTable(const FpuTable& table);
