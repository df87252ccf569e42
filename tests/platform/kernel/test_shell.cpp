// The special folders and the refused ShellExecute.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "stderr_capture.h"
#include "tests/platform/platform_test_util.h"

namespace {

std::u16string Path(const WCHAR* path) { return path; }

struct Folder {
  int csidl;
  const char16_t* path;
};

// clang-format off
const Folder Folders[] = {
    {0x24, u"\\Windows"},                                   // CSIDL_WINDOWS
    {0x25, u"\\Windows"},                                   // CSIDL_SYSTEM: the DLLs are in \Windows
    {0x1A, u"\\Windows\\Application Data"},                 // CSIDL_APPDATA
    {0x1C, u"\\Windows\\Local Settings\\Application Data"}, // CSIDL_LOCAL_APPDATA
    {0x23, u"\\Windows\\All Users\\Application Data"},      // CSIDL_COMMON_APPDATA
    {0x05, u"\\Windows\\My Documents"},                     // CSIDL_PERSONAL
    {0x10, u"\\Windows\\Desktop"},                          // CSIDL_DESKTOPDIRECTORY
    {0x26, u"\\Windows\\Program Files"},                    // CSIDL_PROGRAM_FILES
    {0x14, u"\\Windows\\Fonts"},                            // CSIDL_FONTS
};
// clang-format on

class ShellFolders : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TARN_WINDOWS_DIR", windows.path.c_str(), 1); }
  void TearDown() override { unsetenv("TARN_WINDOWS_DIR"); }
  platform_test::TempDir windows;
};

TEST_F(ShellFolders, EachKnownFolderHasItsGuestPathBelowWindows) {
  for (const Folder& folder : Folders) {
    WCHAR path[MAX_PATH] = u"x";
    EXPECT_EQ(SHGetFolderPathW(nullptr, folder.csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, path), S_OK);
    EXPECT_EQ(Path(path), folder.path) << "CSIDL 0x" << std::hex << folder.csidl;
  }
}

TEST_F(ShellFolders, AMissingFolderFailsUntilAskedToBeMadeAndAnUnknownOneIsInvalid) {
  WCHAR path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x24, nullptr, 0, path), S_OK) << "\\Windows is there";
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C, nullptr, 0, path), E_FAIL);
  EXPECT_EQ(Path(path), u"\\Windows\\Local Settings\\Application Data") << "the path even so";
  EXPECT_FALSE(std::filesystem::exists(windows / "Local Settings")) << "nothing made unasked";
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(windows / "Local Settings/Application Data"));
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C, nullptr, 0, path), S_OK);

  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7E, nullptr, 0, path), E_INVALIDARG);
  EXPECT_EQ(Path(path), u"");
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1A, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(ShellFolders, AFileInTheWayOfAFolderToMakeIsAFailure) {
  platform_test::WriteHostFile(windows / "Application Data", "not a folder");
  WCHAR path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1A | CSIDL_FLAG_CREATE, nullptr, 0, path), E_FAIL);
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1A, nullptr, 0, path), E_FAIL);
}

struct Execute {
  const char16_t* verb;
  const char16_t* file;
  const char16_t* parameters;
  const char* line;
};

// clang-format off
const Execute Executes[] = {
    {u"open",  u"http://example.com/", nullptr,      "tarn: ShellExecute refused: open \"http://example.com/\"\n"},
    {nullptr,  u"notes.txt",           u"",          "tarn: ShellExecute refused: open \"notes.txt\"\n"},  // the default verb
    {u"print", u"r\u00e9sum\u00e9.doc", u"/p \"x y\"", "tarn: ShellExecute refused: print \"r\xC3\xA9sum\xC3\xA9.doc\" /p \"x y\"\n"},
    {u"open",  nullptr,                nullptr,      "tarn: ShellExecute refused: open \"\"\n"},
};
// clang-format on

TEST(ShellExecute, StartsNothingAndSaysWhatWasAsked) {
  for (const Execute& row : Executes) {
    test_support::StderrCapture capture;
    SetLastError(0);
    const HINSTANCE result = ShellExecuteW(nullptr, row.verb, row.file, row.parameters, nullptr, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(result), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(capture.Finish(), row.line);
  }
}

}  // namespace
