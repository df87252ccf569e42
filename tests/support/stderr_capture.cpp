#include "stderr_capture.h"

#include <unistd.h>

namespace test_support {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  saved_ = dup(2);
  file_ = std::tmpfile();
  // Without a file standard error stays where it was; Finish() then
  // returns nothing.
  if (file_ == nullptr) {
    close(saved_);
    return;
  }
  dup2(fileno(file_), 2);
}

std::string StderrCapture::Finish() {
  if (file_ == nullptr) return text_;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  std::rewind(file_);
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) text_.append(chunk, n);
  std::fclose(file_);
  file_ = nullptr;
  return text_;
}

}  // namespace test_support
