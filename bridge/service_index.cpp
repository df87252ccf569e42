#include "bridge/service_rows.h"

ServiceIndex BuildServiceIndex(ServiceNumbers numbers, std::initializer_list<std::span<const ServiceRow>> groups) {
  const uint32_t first = numbers.first;
  ServiceIndex index;
  index.first = first;
  index.rows.assign(numbers.last - first + 1, nullptr);
  for (std::span<const ServiceRow> group : groups) {
    for (const ServiceRow& row : group) {
      const uint32_t at = row.number - first;
      // The first row of a number serves it; a later one is a table error
      // that the tests report.
      if (at >= index.rows.size() || index.rows[at] != nullptr) {
        index.misplaced.push_back(row.number);
        continue;
      }
      index.rows[at] = &row;
    }
  }
  return index;
}
