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
  bool system;           // in \Windows, else in the profile folder
  const char16_t* below;
};

// clang-format off
const Folder Folders[] = {
    {0x24, false, u""},                                    // CSIDL_WINDOWS: the profile folder, as GetWindowsDirectory
    {0x25, true,  u""},                                    // CSIDL_SYSTEM: the DLLs are in \Windows
    {0x1A, false, u"\\Application Data"},                  // CSIDL_APPDATA
    {0x1C, false, u"\\Local Settings\\Application Data"},  // CSIDL_LOCAL_APPDATA
    {0x23, false, u"\\All Users\\Application Data"},       // CSIDL_COMMON_APPDATA
    {0x05, false, u"\\My Documents"},                      // CSIDL_PERSONAL
    {0x10, false, u"\\Desktop"},                           // CSIDL_DESKTOPDIRECTORY
    {0x26, false, u"\\Program Files"},                     // CSIDL_PROGRAM_FILES
    {0x14, true,  u"\\Fonts"},                             // CSIDL_FONTS
};
// clang-format on

// The user's folders are made in a profile folder of the test's own, and
// nothing in the \Windows folder of the DLLs.
class ShellFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARN_WINDOWS_DIR", windows.path.c_str(), 1);
    setenv("TARN_PROFILE_DIR", (profile.path + "/profile").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TARN_WINDOWS_DIR");
    unsetenv("TARN_PROFILE_DIR");
  }
  std::u16string ProfilePath() {
    std::u16string path(profile.path.begin(), profile.path.end());
    for (char16_t& c : path) c = c == u'/' ? u'\\' : c;
    return path + u"\\profile";
  }
  platform_test::TempDir windows;
  platform_test::TempDir profile;
};

TEST_F(ShellFolders, EachKnownFolderHasItsGuestPath) {
  for (const Folder& folder : Folders) {
    WCHAR path[MAX_PATH] = u"x";
    EXPECT_EQ(SHGetFolderPathW(nullptr, folder.csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, path), S_OK);
    EXPECT_EQ(Path(path), (folder.system ? std::u16string(u"\\Windows") : ProfilePath()) + folder.below)
        << "CSIDL 0x" << std::hex << folder.csidl;
  }
}

TEST_F(ShellFolders, AMissingFolderFailsUntilAskedToBeMadeAndAnUnknownOneIsInvalid) {
  WCHAR path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x25, nullptr, 0, path), S_OK) << "\\Windows is there";
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x24, nullptr, 0, path), S_OK) << "the Windows folder is made when asked for";
  EXPECT_TRUE(std::filesystem::is_directory(profile / "profile"));
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C, nullptr, 0, path), E_FAIL);
  EXPECT_EQ(Path(path), ProfilePath() + u"\\Local Settings\\Application Data") << "the path even so";
  EXPECT_FALSE(std::filesystem::exists(profile / "profile/Local Settings")) << "nothing made unasked";
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(profile / "profile/Local Settings/Application Data"));
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1C, nullptr, 0, path), S_OK);
  EXPECT_TRUE(std::filesystem::is_empty(windows.path)) << "nothing in the DLLs' folder";

  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7E, nullptr, 0, path), E_INVALIDARG);
  EXPECT_EQ(Path(path), u"");
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x1A, nullptr, 0, nullptr), E_INVALIDARG);
}

TEST_F(ShellFolders, AFileInTheWayOfAFolderToMakeIsAFailure) {
  std::filesystem::create_directory(profile / "profile");
  platform_test::WriteHostFile(profile / "profile/Application Data", "not a folder");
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
