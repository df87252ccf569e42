#include "tests/diff/integer/case_tables.h"

#include <cstring>

namespace {

std::vector<CaseTable>& Tables() {
  static std::vector<CaseTable> tables;
  return tables;
}

}  // namespace

const std::vector<CaseTable>& CaseTables() { return Tables(); }

bool AddCaseTable(const char* family, std::span<const DiffCase> rows) {
  // In name order whatever the order of static initialisation: the tests
  // and the recorded files must not depend on how the program was linked.
  std::vector<CaseTable>& tables = Tables();
  auto at = tables.begin();
  while (at != tables.end() && std::strcmp(at->family, family) < 0) ++at;
  tables.insert(at, {family, rows});
  return true;
}
