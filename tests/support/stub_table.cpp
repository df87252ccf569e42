#include "stub_table.h"

#include <fstream>
#include <sstream>

namespace test_support {

std::map<std::string, StubRow> ReadStubTable(const std::string& path) {
  std::map<std::string, StubRow> rows;
  std::ifstream table(path);
  std::string line;
  for (int number = 1; std::getline(table, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string name, dll, service, bytes;
    if (!(fields >> name >> dll >> service >> bytes)) continue;
    const bool guestCode = service == "C";
    rows[name] = {dll, guestCode ? 0 : static_cast<uint32_t>(std::stoul(service, nullptr, 0)), guestCode, bytes,
                  number};
  }
  return rows;
}

}  // namespace test_support
