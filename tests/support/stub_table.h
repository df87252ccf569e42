// The stub table's rows, read from the table the stub DLLs and the host's
// service numbers are generated from: export name, DLL, service number,
// argument bytes. A number that no export carries has "-" for its DLL and
// its bytes; an export written in the DLL's own guest C has service C and
// no number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace test_support {

struct StubRow {
  std::string dll;
  uint32_t service;  // 0 for guest C
  bool guestCode;    // service C: no trap
  std::string bytes;  // the RET's argument bytes, or "cdecl"
  int line;           // in the table, for messages
};

// Rows by export name; comments after '#' and short lines are skipped. An
// unreadable table gives no rows.
std::map<std::string, StubRow> ReadStubTable(const std::string& path);

}  // namespace test_support
