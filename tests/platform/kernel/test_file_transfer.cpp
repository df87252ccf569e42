#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

TEST(FileTransfer, CopyKeepsTheDataAndRefusesOrReplacesWhatIsThere) {
  TempDir dir;
  WriteHostFile(dir / "from", "payload");
  WriteHostFile(dir / "there", "old");
  EXPECT_TRUE(CopyFileW(CePath(dir / "from").c_str(), CePath(dir / "new").c_str(), TRUE));
  EXPECT_EQ(ReadHostFile(dir / "new"), "payload");
  SetLastError(0);
  EXPECT_FALSE(CopyFileW(CePath(dir / "from").c_str(), CePath(dir / "there").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadHostFile(dir / "there"), "old") << "a refused copy leaves the file";
  EXPECT_TRUE(CopyFileW(CePath(dir / "from").c_str(), CePath(dir / "there").c_str(), FALSE));
  EXPECT_EQ(ReadHostFile(dir / "there"), "payload");
  SetLastError(0);
  EXPECT_FALSE(CopyFileW(CePath(dir / "from").c_str(), CePath(dir / "from").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadHostFile(dir / "from"), "payload") << "a file copied onto itself is not truncated";
}

TEST(FileTransfer, MoveReplacesFilesOnlyWhenAskedAndNeverAFolder) {
  TempDir dir;
  WriteHostFile(dir / "a", "A");
  WriteHostFile(dir / "b", "B");
  mkdir((dir / "folder").c_str(), 0777);
  SetLastError(0);
  EXPECT_FALSE(MoveFileExW(CePath(dir / "a").c_str(), CePath(dir / "b").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFileExW(CePath(dir / "a").c_str(), CePath(dir / "b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadHostFile(dir / "b"), "A");
  EXPECT_FALSE(Exists(dir / "a"));
  SetLastError(0);
  EXPECT_FALSE(MoveFileExW(CePath(dir / "b").c_str(), CePath(dir / "folder").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(MoveFileExW(CePath(dir / "b").c_str(), CePath(dir / "c").c_str(), MOVEFILE_DELAY_UNTIL_REBOOT));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(Exists(dir / "b"));
}

TEST(FileTransfer, FoldersAreMadeOnceAndRemovedOnlyWhenEmpty) {
  TempDir dir;
  EXPECT_TRUE(CreateDirectoryW(CePath(dir / "f").c_str(), nullptr));
  SetLastError(0);
  EXPECT_FALSE(CreateDirectoryW(CePath(dir / "f").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectoryW(CePath(dir / "no/f").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  WriteHostFile(dir / "f/inside", "");
  EXPECT_FALSE(RemoveDirectoryW(CePath(dir / "f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryW(CePath(dir / "f/inside").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  unlink((dir / "f/inside").c_str());
  EXPECT_TRUE(RemoveDirectoryW(CePath(dir / "f").c_str()));
  EXPECT_FALSE(RemoveDirectoryW(CePath(dir / "f").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The host would unlink a read-only file from a writable folder.
TEST(FileTransfer, DeleteFileRefusesAReadOnlyFileUntilItIsWritable) {
  TempDir dir;
  const std::u16string file = CePath(dir / "f");
  WriteHostFile(dir / "f", "12345");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  SetLastError(0);
  EXPECT_FALSE(DeleteFileW(file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "still there";
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(file.c_str()));
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileTransfer, AttributesReadOnlyReachesTheDiskAndTheOthersAreKept) {
  TempDir dir;
  const std::u16string file = CePath(dir / "f");
  WriteHostFile(dir / "f", "12345");
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  struct stat info;
  ASSERT_EQ(stat((dir / "f").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0u) << "read-only takes the write bits away";
  EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_ARCHIVE);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_FALSE(GetFileAttributesExW(file.c_str(), 1, &data)) << "only the standard level";
  EXPECT_EQ(GetFileAttributesW(CePath(dir / "none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributesW(CePath(dir / "no/none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FileTransfer, SetEndOfFileCutsOrGrowsAtThePointer) {
  TempDir dir;
  WriteHostFile(dir / "f", "0123456789");
  HANDLE file =
      CreateFileW(CePath(dir / "f").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetFilePointer(file, 4, nullptr, FILE_BEGIN);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(ReadHostFile(dir / "f"), "0123");
  SetFilePointer(file, 6, nullptr, FILE_BEGIN);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(ReadHostFile(dir / "f"), std::string("0123\0\0", 6)) << "growing fills with zeros";
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);
  HANDLE readOnly = CreateFileW(CePath(dir / "f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(SetEndOfFile(readOnly));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(readOnly);
  EXPECT_FALSE(SetEndOfFile(readOnly));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
