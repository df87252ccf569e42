#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

// A file kept by hand: comments, blank lines, spacing, quotes and case.
constexpr const char* HandWritten =
    "; settings of the program\r\n"
    "[General]\r\n"
    "  Name = \"Quoted Value\"  \r\n"
    "Count=7\r\n"
    "\r\n"
    "[ Paths ]\r\n"
    "Data=C:\\data\r\n"
    "flag\r\n";

struct ProfileFixture : ::testing::Test {
  TempDir dir;
  std::u16string file = CePath(dir / "app.ini");
  void SetUp() override { WriteHostFile(dir / "app.ini", HandWritten); }

  std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* fallback = u"none", DWORD size = 64,
                     DWORD* count = nullptr) {
    std::vector<WCHAR> out(size + 1, u'#');
    const DWORD n = GetPrivateProfileStringW(section, key, fallback, out.data(), size, file.c_str());
    if (count != nullptr) *count = n;
    return std::u16string(out.data(), n + ((section == nullptr || key == nullptr) ? 1 : 0));
  }
};

TEST_F(ProfileFixture, LooksUpSectionsAndKeysInAnyCase) {
  EXPECT_EQ(Get(u"general", u"NAME"), u"Quoted Value") << "trimmed, quotes taken off";
  EXPECT_EQ(Get(u"PATHS", u"data"), u"C:\\data") << "a section name with blanks round it";
  EXPECT_EQ(Get(u"Paths", u"flag"), u"") << "a line without '=' is a key with no value";
  EXPECT_EQ(Get(u"General", u"missing", u"fallback  "), u"fallback") << "the default loses trailing blanks";
  EXPECT_EQ(Get(u"General", u"; settings of the program"), u"none") << "a comment is no key";
  EXPECT_EQ(Get(u"Nowhere", u"Name", nullptr), u"");
}

TEST_F(ProfileFixture, ListsAndTruncationAsWindowsCountsThem) {
  EXPECT_EQ(Get(nullptr, nullptr), std::u16string(u"General\0Paths\0\0", 15));
  EXPECT_EQ(Get(u"General", nullptr), std::u16string(u"Name\0Count\0\0", 12));
  DWORD n = 0;
  EXPECT_EQ(Get(u"General", u"Name", u"", 6, &n), u"Quote");
  EXPECT_EQ(n, 5u) << "a value cut short: size - 1";
  Get(nullptr, nullptr, u"", 10, &n);
  EXPECT_EQ(n, 8u) << "a list cut short: size - 2, ending in two NULs";
  WCHAR section[64];
  n = GetPrivateProfileSectionW(u"general", section, 64, file.c_str());
  EXPECT_EQ(std::u16string(section, n), std::u16string(u"Name = \"Quoted Value\"\0Count=7\0", 30));
}

TEST_F(ProfileFixture, WritesChangeOnlyTheirLines) {
  EXPECT_TRUE(WritePrivateProfileStringW(u"GENERAL", u"count", u"8", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(u"General", u"Added", u"yes", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(u"Paths", u"flag", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(u"New", u"Key", u"value", file.c_str()));
  EXPECT_EQ(ReadHostFile(dir / "app.ini"),
            "; settings of the program\r\n[General]\r\n  Name = \"Quoted Value\"  \r\ncount=8\r\nAdded=yes\r\n\r\n"
            "[ Paths ]\r\nData=C:\\data\r\n[New]\r\nKey=value\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(u"paths", nullptr, nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileSectionW(u"General", std::u16string(u"A=1\0B=2\0", 9).c_str(), file.c_str()));
  EXPECT_EQ(ReadHostFile(dir / "app.ini"),
            "; settings of the program\r\n[General]\r\nA=1\r\nB=2\r\n[New]\r\nKey=value\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "app.ini.tarn-new")) << "the new file replaced the old";
}

TEST_F(ProfileFixture, KeepsTheEncodingItRead) {
  WriteHostFile(dir / "app.ini", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0", 12));
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"\u00E9", file.c_str()));
  EXPECT_EQ(ReadHostFile(dir / "app.ini"), std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22));
  const std::u16string latin = CePath(dir / "latin.ini");
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"caf\u00E9", latin.c_str()));
  EXPECT_EQ(ReadHostFile(dir / "latin.ini"), "[S]\r\nk=caf\xE9\r\n") << "a new file is Windows-1252";
}

TEST(ProfileFiles, BareNamesLiveInTheProfileFolderAndAMissingFileGivesTheDefault) {
  TempDir dir;
  setenv("TARN_PROFILE_DIR", (dir / "profiles/deeper").c_str(), 1);
  EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"bare.ini"));
  EXPECT_EQ(ReadHostFile(dir / "profiles/deeper/bare.ini"), "[S]\r\nk=v\r\n") << "the folder is made";
  WCHAR out[16];
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"dflt", out, 16, u"absent.ini"), 4u);
  EXPECT_EQ(std::u16string(out), u"dflt");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, u"bare.ini")) << "a flush answers FALSE";
  const std::u16string nowhere = CePath(dir / "no-folder/app.ini");
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"k", u"v", nowhere.c_str())) << "a path's folder is not made";
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  unsetenv("TARN_PROFILE_DIR");
}

}  // namespace
