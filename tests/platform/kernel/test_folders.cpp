#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/utf.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::TempDir;

// The process's current folder for the length of a test.
struct InFolder {
  std::string saved;
  explicit InFolder(const std::string& folder) {
    char buffer[4096];
    saved = getcwd(buffer, sizeof buffer) ? buffer : "/";
    EXPECT_EQ(chdir(folder.c_str()), 0);
  }
  ~InFolder() { EXPECT_EQ(chdir(saved.c_str()), 0); }
};

std::string FullPath(const char* name, std::string* filePart = nullptr) {
  std::u16string wide;
  Utf8ToUtf16(name, wide);
  WCHAR buffer[MAX_PATH];
  LPWSTR part = nullptr;
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH, buffer, &part);
  EXPECT_LT(length, MAX_PATH) << name;
  if (filePart != nullptr) *filePart = part == nullptr ? "(none)" : WideToUtf8(part);
  return WideToUtf8(buffer);
}

struct FullPathCase {
  const char* name;
  const char* full;  // "~" stands for the current folder
  const char* filePart;
  const char* why;
};

// clang-format off
const FullPathCase FullPathCases[] = {
    {"notes.txt",           "~\\notes.txt",    "notes.txt", "a bare name is in the current folder"},
    {"a\\.\\b\\..\\c.txt",  "~\\a\\c.txt",     "c.txt",     ". stays and .. goes up"},
    {"a/b/c",               "~\\a\\b\\c",      "c",         "forward slashes read as backslashes"},
    {"\\x\\..\\..\\..\\y",  "\\y",             "y",         ".. stops at the root"},
    {"\\data\\",            "\\data\\",        "(none)",    "a trailing separator stays, and names no file"},
    {"\\",                  "\\",              "(none)",    "the root"},
    {"C:\\games\\..\\x",    "C:\\x",           "x",         "a drive letter is kept as given"},
};
// clang-format on

TEST(Folders, FullPathNamesResolveDotsAgainstTheCurrentFolder) {
  TempDir dir;
  InFolder inside(dir.path);
  std::string current = dir.path;
  for (char& c : current)
    if (c == '/') c = '\\';
  for (const FullPathCase& c : FullPathCases) {
    std::string expected = c.full;
    if (expected[0] == '~') expected = current + expected.substr(1);
    std::string part;
    EXPECT_EQ(FullPath(c.name, &part), expected) << c.name << ": " << c.why;
    EXPECT_EQ(part, c.filePart) << c.name << ": " << c.why;
  }
}

TEST(Folders, TooSmallABufferGetsTheSizeWithTheTerminator) {
  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  const DWORD needed = GetFullPathNameW(u"\\abc\\def", 4, buffer, nullptr);
  EXPECT_EQ(needed, 9u) << "8 characters and the terminator";
  EXPECT_EQ(buffer[0], u'x') << "nothing written";
  EXPECT_EQ(GetFullPathNameW(u"\\abc\\def", 9, nullptr, nullptr), 9u);
  WCHAR fits[9];
  EXPECT_EQ(GetFullPathNameW(u"\\abc\\def", 9, fits, nullptr), 8u) << "when it fits, without the terminator";
  SetLastError(0);
  EXPECT_EQ(GetFullPathNameW(u"", 9, fits, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(Folders, TheCurrentFolderIsSetAndReadInTheGuestsSpelling) {
  TempDir dir;
  InFolder inside("/");
  ASSERT_TRUE(SetCurrentDirectoryW(CePath(dir.path).c_str()));
  WCHAR buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
  EXPECT_EQ(WideToUtf8(buffer), WideToUtf8(CePath(dir.path).c_str()));
  EXPECT_EQ(length, dir.path.size());
  EXPECT_EQ(GetCurrentDirectoryW(2, buffer), dir.path.size() + 1);
  platform_test::WriteHostFile(dir / "file", "");
  SetLastError(0);
  EXPECT_FALSE(SetCurrentDirectoryW(CePath(dir / "missing").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetCurrentDirectoryW(CePath(dir / "file").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(Folders, TheTemporaryFolderComesFromTheEnvironmentWithATrailingSeparator) {
  const char* saved[3];
  const char* names[3] = {"TMP", "TEMP", "TMPDIR"};
  std::string copies[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = std::getenv(names[i]);
    if (saved[i] != nullptr) copies[i] = saved[i];
    unsetenv(names[i]);
  }
  WCHAR buffer[MAX_PATH];
  EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 5u);
  EXPECT_EQ(WideToUtf8(buffer), "\\tmp\\") << "without settings";
  setenv("TMPDIR", "/var/tmp/", 1);
  setenv("TEMP", "/srv/scratch", 1);
  GetTempPathW(MAX_PATH, buffer);
  EXPECT_EQ(WideToUtf8(buffer), "\\srv\\scratch\\") << "TEMP before TMPDIR";
  EXPECT_EQ(GetTempPathW(3, buffer), 14u) << "the size it needs, with the terminator";
  for (int i = 0; i < 3; ++i) {
    if (saved[i] != nullptr) {
      setenv(names[i], copies[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

}  // namespace
