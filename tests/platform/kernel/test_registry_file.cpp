// The registry's file: replaced whole through a file of its own beside it,
// so that a write cut short or refused leaves what was there.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/registry_file.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RegistryFile, AReplaceMakesTheFolderAndLeavesOnlyTheFile) {
  TempDir dir;
  const std::string path = dir / "home/.tarn/registry";
  std::string report;
  ASSERT_TRUE(ReplaceRegistryFile(path, "first\n", report)) << report;
  ASSERT_TRUE(ReplaceRegistryFile(path, "second\n", report)) << report;
  EXPECT_EQ(ReadHostFile(path), "second\n");
  EXPECT_EQ(FilesIn(dir / "home/.tarn"), std::vector<std::string>{"registry"});

  std::string text;
  uint64_t modified = 0;
  EXPECT_EQ(ReadRegistryFile(path, text, modified, report), RegistryRead::Read);
  EXPECT_EQ(text, "second\n");
  EXPECT_GT(modified, 116444736000000000ull) << "a FILETIME after 1970";
}

// A write killed before its rename leaves a file of its own name; the next
// write, by this process or another, never takes it for the registry.
TEST(RegistryFile, AFileLeftByACutWriteIsNeverTheRegistry) {
  TempDir dir;
  const std::string path = dir / "registry";
  WriteHostFile(path, "good\n");
  const std::string mine = path + ".new-" + std::to_string(getpid());
  const std::string other = path + ".new-1";
  WriteHostFile(mine, "half a wri");
  WriteHostFile(other, "half of another");

  std::string text, report;
  uint64_t modified = 0;
  ASSERT_EQ(ReadRegistryFile(path, text, modified, report), RegistryRead::Read);
  EXPECT_EQ(text, "good\n");

  ASSERT_TRUE(ReplaceRegistryFile(path, "better\n", report)) << report;
  EXPECT_EQ(ReadHostFile(path), "better\n") << "this process's leftover was written over, not renamed";
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_EQ(ReadHostFile(other), "half of another") << "another run's file is not touched";
}

// A full disk, here a file size limit: the write fails part of the way.
TEST(RegistryFile, AWriteThatFailsLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string path = dir / "registry";
  WriteHostFile(path, "good\n");
  const std::string errors = dir / "errors";
  const int status = platform_test::RunInChild(errors, [&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report;
    const bool done = ReplaceRegistryFile(path, std::string(10000, 'x'), report);
    fprintf(stderr, "%s", report.c_str());
    _exit(done ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadHostFile(errors);
  EXPECT_NE(ReadHostFile(errors).find(path + ".new-"), std::string::npos) << ReadHostFile(errors);
  EXPECT_EQ(ReadHostFile(path), "good\n");
  EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"errors", "registry"})) << "the new file is removed";
}

TEST(RegistryFile, APlaceThatCannotHoldTheFileIsReportedByName) {
  TempDir dir;
  WriteHostFile(dir / "plain", "a file, not a folder");
  std::string report;
  EXPECT_FALSE(ReplaceRegistryFile(dir / "plain/registry", "text", report));
  EXPECT_NE(report.find(dir / "plain/registry"), std::string::npos) << report;
}

TEST(RegistryFile, AMissingFileIsAFreshRegistryAndAFolderIsNotAFile) {
  TempDir dir;
  std::string text, report;
  uint64_t modified = 0;
  EXPECT_EQ(ReadRegistryFile(dir / "none", text, modified, report), RegistryRead::Missing);
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadRegistryFile(dir.path, text, modified, report), RegistryRead::Failed);
  EXPECT_NE(report.find(dir.path), std::string::npos) << report;
}

// The variable as it was, again at the end of the scope.
struct SavedVariable {
  std::string name;
  bool set;
  std::string value;
  explicit SavedVariable(const char* variable) : name(variable), set(std::getenv(variable) != nullptr) {
    if (set) value = std::getenv(variable);
  }
  ~SavedVariable() { set ? setenv(name.c_str(), value.c_str(), 1) : unsetenv(name.c_str()); }
};

TEST(RegistryFile, TheSettingOrTheHomeFolderGivesThePath) {
  SavedVariable registry("TARN_REGISTRY"), home("HOME");
  setenv("TARN_REGISTRY", "/somewhere/reg.txt", 1);
  EXPECT_EQ(RegistryFilePath(), "/somewhere/reg.txt");
  unsetenv("TARN_REGISTRY");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RegistryFilePath(), "/home/someone/.tarn/registry");
}

}  // namespace
