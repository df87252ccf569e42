#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/ce_paths.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

// A current directory and a \Windows folder, each with a few files.
class CePaths : public testing::Test {
 protected:
  void SetUp() override {
    windows = root / "win";
    cwd = root / "cwd";
    std::filesystem::create_directories(windows);
    std::filesystem::create_directories(cwd + "/sub");
    WriteHostFile(windows + "/user32.dll", "stub");
    WriteHostFile(windows + "/both.txt", "system");
    WriteHostFile(cwd + "/both.txt", "local");
    WriteHostFile(cwd + "/local.txt", "local");
    WriteHostFile(cwd + "/sub/Readme.TXT", "readme");
    setenv("TARN_WINDOWS_DIR", windows.c_str(), 1);
    saved = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    unsetenv("TARN_WINDOWS_DIR");
  }

  TempDir root;
  std::string windows;
  std::string cwd;
  std::filesystem::path saved;
};

TEST_F(CePaths, MapsEachKindOfPath) {
  struct Case {
    std::u16string ce;
    std::string host;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {u"\\a\\b.txt", "/a/b.txt", "backslashes from the root"},
      {u"/a/b.txt", "/a/b.txt", "forward slashes are accepted"},
      {u"\\a/b\\c", "/a/b/c", "mixed separators"},
      {u"\\Windows\\user32.dll", windows + "/user32.dll", "the \\Windows folder"},
      {u"\\WINDOWS\\USER32.DLL", windows + "/user32.dll", "any letter case, folder and file"},
      {u"/windows/user32.dll", windows + "/user32.dll", "\\Windows with forward slashes"},
      {u"\\Windows", windows, "the folder itself"},
      {u"\\Windowsfoo\\x", "/Windowsfoo/x", "only a whole component names \\Windows"},
      {u"\\a\\Windows\\x", "/a/Windows/x", "only the first component names \\Windows"},
      {u"sub\\Readme.TXT", "sub/Readme.TXT", "relative to the current directory"},
      {u"SUB\\readme.txt", "sub/Readme.TXT", "relative, matched without letter case"},
      {u"sub\\new.txt", "sub/new.txt", "a file still to be created keeps its name"},
      {u"local.txt", "local.txt", "a bare name found in the current directory"},
      {u"user32.dll", windows + "/user32.dll", "a bare name found only in \\Windows"},
      {u"User32.DLL", windows + "/user32.dll", "a bare name in \\Windows, any case"},
      {u"both.txt", "both.txt", "the current directory comes first"},
      {u"missing.txt", "missing.txt", "a bare name found nowhere stays local"},
      {u"\\tmp\\\u00E4\u20AC", "/tmp/\xC3\xA4\xE2\x82\xAC", "UTF-16 becomes UTF-8"},
      {u"", "", "empty"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(MapCePath(c.ce.c_str()), c.host) << c.why;
  }
  EXPECT_EQ(MapCePath(nullptr), "");
}

TEST_F(CePaths, FileCallsUseTheMapping) {
  // A stub DLL opened by its bare name, as the module loader does.
  HANDLE file =
      CreateFileW(u"USER32.dll", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char bytes[8] = {};
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(file, bytes, sizeof bytes, &got, nullptr));
  EXPECT_EQ(std::string(bytes, got), "stub");
  EXPECT_TRUE(CloseHandle(file));

  // A new bare name is created in the current directory, not in \Windows.
  file = CreateFileW(u"fresh.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(std::filesystem::exists(cwd + "/fresh.txt"));
  EXPECT_FALSE(std::filesystem::exists(windows + "/fresh.txt"));

  // CREATE_NEW sees an existing file whatever the letter case, as CE does.
  file = CreateFileW(u"LOCAL.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadHostFile(cwd + "/local.txt"), "local");

  // An absolute CE path into the temporary folder.
  file = CreateFileW(CePath(cwd + "/sub/readme.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(file));
}

TEST(WindowsFolder, ComesFromTheEnvironmentOrTheExecutable) {
  setenv("TARN_WINDOWS_DIR", "/opt/tarn/windows/", 1);
  EXPECT_EQ(WindowsFolder(), "/opt/tarn/windows");

  // Unset (or empty): "windows" beside the running program.
  setenv("TARN_WINDOWS_DIR", "", 1);
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string expected = exe.substr(0, exe.rfind('/')) + "/windows";
  EXPECT_EQ(WindowsFolder(), expected);
  unsetenv("TARN_WINDOWS_DIR");
  EXPECT_EQ(WindowsFolder(), expected);
}

}  // namespace
