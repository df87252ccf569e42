// Case rows made by loops rather than written out: the same instruction over
// a run of counts or operand values, one row each, every text and byte
// string kept alive for as long as the test program runs.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tests/diff/diff_case.h"

class GeneratedRows {
 public:
  // printf-style text; the returned pointer stays valid.
  const char* Text(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char buffer[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return texts_.emplace_back(buffer).c_str();
  }

  void Add(const DiffCase& row) { rows_.push_back(row); }
  void Add(const DiffCase* first, const DiffCase* last) { rows_.insert(rows_.end(), first, last); }

  const std::vector<DiffCase>& Rows() const { return rows_; }

 private:
  std::deque<std::string> texts_;  // a deque never moves what it holds
  std::vector<DiffCase> rows_;
};
