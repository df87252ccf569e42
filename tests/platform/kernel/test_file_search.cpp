#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/utf.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::TempDir;
using platform_test::WriteHostFile;

struct WildcardCase {
  const char* name;
  const char* pattern;
  bool matches;
  const char* why;
};

// clang-format off
const WildcardCase WildcardCases[] = {
    {"notes.txt",  "*",        true,  "a star alone takes every name"},
    {"notes",      "*.*",      true,  "*.* takes names without a dot too"},
    {"notes.txt",  "*.TXT",    true,  "letter case does not matter"},
    {"notes.txt",  "*.tx",     false, "the pattern must reach the end of the name"},
    {"a.txt",      "?.txt",    true,  "a question mark is one character"},
    {"ab.txt",     "?.txt",    false, "and only one"},
    {".txt",       "?.txt",    false, "not none"},
    {"report2024", "rep*20*4", true,  "stars in the middle backtrack"},
    {"report2025", "rep*20*4", false, "and still need the last literal"},
    {"x",          "x**",      true,  "stars together are one star"},
    {"",           "*",        true,  "an empty name matches a star"},
};
// clang-format on

TEST(FileSearch, WildcardsMatchAsWindowsMatchesThem) {
  for (const WildcardCase& c : WildcardCases)
    EXPECT_EQ(MatchesFileWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern << ": " << c.why;
}

std::vector<std::string> Names(const std::string& pattern, DWORD& error) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(CePath(pattern).c_str(), &data);
  error = GetLastError();
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(WideToUtf8(data.cFileName));
  while (FindNextFileW(search, &data));
  error = GetLastError();
  EXPECT_TRUE(FindClose(search));
  return names;
}

TEST(FileSearch, AFolderListsDotsFirstThenNamesWithoutRegardToCase) {
  TempDir dir;
  WriteHostFile(dir / "beta.TXT", "12345");
  WriteHostFile(dir / "Alpha.txt", "1");
  WriteHostFile(dir / "gamma.dat", "");
  mkdir((dir / "delta").c_str(), 0777);
  DWORD error = 0;
  EXPECT_EQ(Names(dir / "*", error),
            (std::vector<std::string>{".", "..", "Alpha.txt", "beta.TXT", "delta", "gamma.dat"}));
  EXPECT_EQ(error, ERROR_NO_MORE_FILES);
  EXPECT_EQ(Names(dir / "*.txt", error), (std::vector<std::string>{"Alpha.txt", "beta.TXT"}));
  EXPECT_EQ(Names(dir / "ALPHA.TXT", error), (std::vector<std::string>{"Alpha.txt"})) << "a plain name finds the file";
}

TEST(FileSearch, WhatIsFoundCarriesItsSizeAttributesAndTime) {
  TempDir dir;
  WriteHostFile(dir / "data.bin", std::string(300, 'x'));
  mkdir((dir / "folder").c_str(), 0777);
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(CePath(dir / "d*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.nFileSizeLow, 300u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0x01D00000u) << "after 2014 in units since 1601";
  EXPECT_EQ(data.cAlternateFileName[0], 0);
  EXPECT_FALSE(FindNextFileW(search, &data));
  FindClose(search);
  search = FindFirstFileW(CePath(dir / "folder").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST(FileSearch, FailuresSayWhetherTheFileOrTheFolderIsMissing) {
  TempDir dir;
  struct Row {
    std::string pattern;
    DWORD error;
    const char* why;
  };
  const Row rows[] = {
      {dir / "*.none", ERROR_FILE_NOT_FOUND, "the folder is there, nothing matches"},
      {dir / "missing/*", ERROR_PATH_NOT_FOUND, "the folder is not there"},
      {dir / "", ERROR_FILE_NOT_FOUND, "a name that ends with a separator names no file"},
  };
  for (const Row& row : rows) {
    SetLastError(0);
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(CePath(row.pattern).c_str(), &data), INVALID_HANDLE_VALUE) << row.why;
    EXPECT_EQ(GetLastError(), row.error) << row.why;
  }
}

TEST(FileSearch, ASearchIsASnapshotAndItsHandleDiesWithFindClose) {
  TempDir dir;
  WriteHostFile(dir / "one", "");
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(CePath(dir / "*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  WriteHostFile(dir / "two", "");  // made after the search began: not in it
  int entries = 1;
  while (FindNextFileW(search, &data)) ++entries;
  EXPECT_EQ(entries, 3) << ". .. one";
  EXPECT_TRUE(FindClose(search));
  SetLastError(0);
  EXPECT_FALSE(FindClose(search));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FindNextFileW(search, &data));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
