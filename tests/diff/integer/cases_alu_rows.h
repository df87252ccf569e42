// Case rows made by loops rather than written out: the same instruction over
// a run of counts or operand values, one row each, every text and byte
// string kept alive for as long as the test program runs.
#pragma once

#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

#include "tests/diff/common/report_text.h"
#include "tests/diff/integer/diff_case.h"

class GeneratedRows {
 public:
  // printf-style text of any length; the returned pointer stays valid.
  const char* Text(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::string& text = texts_.emplace_back();
    AppendV(text, format, args);
    va_end(args);
    return text.c_str();
  }

  void Add(const DiffCase& row) { rows_.push_back(row); }

  const std::vector<DiffCase>& Rows() const { return rows_; }

 private:
  std::deque<std::string> texts_;  // a deque never moves what it holds
  std::vector<DiffCase> rows_;
};
