// Small fixtures for the platform tests: a temporary folder, host file
// access, CE path spelling, a forked child and standard error capture.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "temp_dir.h"

namespace platform_test {

using test_support::CePath;

struct TempDir : test_support::TempDir {
  TempDir() : test_support::TempDir("tarn-platform") {}
};

inline void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `child` in a forked process with standard error sent to `errFile`;
// returns the child's exit status as waitpid reports it, 99 when `child`
// came back instead of ending the process.
template <typename Body>
int RunInChild(const std::string& errFile, Body child) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    child();
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Everything written to file descriptor 2 while `body` runs.
inline std::string CaptureStderr(const std::function<void()>& body) {
  TempDir dir;
  const std::string file = dir / "stderr";
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int saved = dup(2);
  dup2(fd, 2);
  close(fd);
  body();
  dup2(saved, 2);
  close(saved);
  return ReadHostFile(file);
}

}  // namespace platform_test
