// This process's standard error redirected into a temporary file, for
// tests of what a call reports.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// Standard error redirected into a temporary file until Finish().
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture() { Finish(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Restores standard error and returns what was written; later calls
  // return the same text.
  std::string Finish();

 private:
  int saved_ = -1;
  FILE* file_ = nullptr;
  std::string text_;
};

}  // namespace test_support
