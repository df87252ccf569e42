// A fresh folder under the host's temporary directory, removed with all it
// holds at the end of its scope: what the tests that write files or run
// tarn in a folder of their own share.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace test_support {

struct TempDir {
  std::string path;
  // `prefix` names the folder, as in /tmp/tarn-loader-Ab12Cd.
  explicit TempDir(const std::string& prefix = "tarn") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path = mkdtemp(pattern.data()) ? pattern : "";
    EXPECT_FALSE(path.empty()) << "no temporary folder " << pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace test_support
