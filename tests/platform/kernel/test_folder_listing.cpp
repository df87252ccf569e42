// ListFolderFilesW: the plain files of a folder for the file dialogs, in the
// order a user reads them, written only when the whole list fits.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::TempDir;
using platform_test::WriteHostFile;

// The names of a list, split at its terminators.
std::vector<std::u16string> Names(const std::vector<WCHAR>& list) {
  std::vector<std::u16string> names;
  for (size_t at = 0; at < list.size() && list[at] != 0;) {
    names.emplace_back(&list[at]);
    at += names.back().size() + 1;
  }
  return names;
}

TEST(FolderListing, PlainFilesSortedWithLetterCaseSecond) {
  TempDir dir;
  for (const char* name : {"beta.txt", "Alpha.txt", "alpha.txt", "gamma"}) WriteHostFile(dir / name, "x");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  const std::u16string folder = CePath(dir.path);
  const DWORD needed = ListFolderFilesW(folder.c_str(), nullptr, 0);
  // Four names, each with its terminator, and the list's own.
  EXPECT_EQ(needed, 10u + 10 + 9 + 6 + 1);
  std::vector<WCHAR> list(needed, u'?');
  EXPECT_EQ(ListFolderFilesW(folder.c_str(), list.data(), needed), needed);
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Alpha.txt", u"alpha.txt", u"beta.txt", u"gamma"}))
      << "the subfolder is left out";
  EXPECT_EQ(list.back(), 0) << "the list ends with an empty name";
}

TEST(FolderListing, TooSmallABufferIsLeftAlone) {
  TempDir dir;
  WriteHostFile(dir / "one", "x");
  const std::u16string folder = CePath(dir.path);
  WCHAR buffer[4] = {u'?', u'?', u'?', u'?'};
  EXPECT_EQ(ListFolderFilesW(folder.c_str(), buffer, 4), 5u);
  EXPECT_EQ(buffer[0], u'?');
}

TEST(FolderListing, AnEmptyFolderIsOneTerminatorAndAMissingOneFails) {
  TempDir dir;
  const std::u16string folder = CePath(dir.path);
  WCHAR buffer[2] = {u'?', u'?'};
  EXPECT_EQ(ListFolderFilesW(folder.c_str(), buffer, 2), 1u);
  EXPECT_EQ(buffer[0], 0);
  SetLastError(0);
  EXPECT_EQ(ListFolderFilesW(CePath(dir / "missing").c_str(), buffer, 2), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
