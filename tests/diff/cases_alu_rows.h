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
  // printf-style text of any length; the returned pointer stays valid.
  const char* Text(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string& text = texts_.emplace_back(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text.c_str();
  }

  void Add(const DiffCase& row) { rows_.push_back(row); }

  const std::vector<DiffCase>& Rows() const { return rows_; }

 private:
  std::deque<std::string> texts_;  // a deque never moves what it holds
  std::vector<DiffCase> rows_;
};
