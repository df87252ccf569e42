// The registry calls with Windows' results: dispositions, sizes, access
// rights, handles, deleted keys, enumeration, the predefined keys and what
// is there from the start, and the file they keep across runs.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/registry_state.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::ReadHostFile;
using platform_test::WriteHostFile;

// A registry of its own in a fresh folder.
struct RegistryCalls : ::testing::Test {
  platform_test::TempDir dir;
  std::string path = dir / "registry";
  void SetUp() override {
    setenv("TARN_REGISTRY", path.c_str(), 1);
    ReloadRegistry();
  }
  void TearDown() override { ReloadRegistry(); }

  HKEY Create(HKEY parent, const char16_t* name, REGSAM access = KEY_ALL_ACCESS, DWORD options = 0) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, name, 0, nullptr, options, access, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  HKEY Open(HKEY parent, const char16_t* name, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(parent, name, 0, access, &key), ERROR_SUCCESS);
    return key;
  }
};

LONG SetText(HKEY key, const char16_t* name, std::u16string_view text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                        static_cast<DWORD>((text.size() + 1) * 2));
}

std::u16string QueryText(HKEY key, const char16_t* name) {
  char16_t buffer[256] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
    return u"(none)";
  return buffer;
}

LONG SetNumber(HKEY key, const char16_t* name, DWORD number) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
}

TEST_F(RegistryCalls, CreateTellsANewKeyFromOneThatWasThereAndOpenFindsItInAnyCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tarn\\Mines", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\tarn\\MINES", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  HKEY missing = reinterpret_cast<HKEY>(0x1234);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tarn\\Nothing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr) << "a failed open leaves no stale handle";
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, KEY_READ, &missing), ERROR_BAD_PATHNAME);
  RegCloseKey(Open(HKEY_CURRENT_USER, u"software\\TARN\\mines\\"));
}

TEST_F(RegistryCalls, QueriesGiveTheSizeFirstAndMoreDataWithTheSizeNeeded) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Sizes");
  ASSERT_EQ(SetText(key, u"Name", u"Anna"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 10u) << "four characters and the terminator";

  BYTE small[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(QueryText(key, u"NAME"), u"Anna");

  EXPECT_EQ(RegQueryValueExW(key, u"Other", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND)
      << "no default value until one is set";
  EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, small, nullptr), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(SetText(key, nullptr, u"default"), ERROR_SUCCESS);
  EXPECT_EQ(QueryText(key, u""), u"default") << "null and empty both name the default value";

  ASSERT_EQ(RegDeleteValueW(key, u"NAME"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"Name"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryCalls, AKeyDoesOnlyWhatItWasOpenedFor) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Rights\\Below"));
  HKEY reading = Open(HKEY_CURRENT_USER, u"Software\\Rights", KEY_READ);
  EXPECT_EQ(SetNumber(reading, u"n", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(reading, u"n"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExW(reading, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED)
      << "making a subkey needs KEY_CREATE_SUB_KEY";
  ASSERT_EQ(RegCreateKeyExW(reading, u"Below", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS)
      << "opening one that exists does not";
  RegCloseKey(sub);

  HKEY writing = Open(HKEY_CURRENT_USER, u"Software\\Rights", KEY_WRITE);
  EXPECT_EQ(SetNumber(writing, u"n", 1), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(writing, u"n", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  char16_t name[16];
  DWORD length = 16;
  EXPECT_EQ(RegEnumKeyExW(writing, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  DWORD number = 0;
  size = 4;
  EXPECT_EQ(RegQueryValueExW(reading, u"n", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(number, 1u) << "what one handle wrote, another reads";
  RegCloseKey(reading);
  RegCloseKey(writing);
}

TEST_F(RegistryCalls, AClosedOrUnknownHandleIsInvalidAndPredefinedKeysNeedNoClosing) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Handles");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetNumber(key, u"n", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x80000004u)), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  HKEY again = Create(HKEY_CURRENT_USER, u"Software\\Handles");
  EXPECT_NE(again, key) << "a closed handle's value is not handed out again";
  RegCloseKey(again);
}

TEST_F(RegistryCalls, AKeyWithSubkeysOrARootIsNotDeletedAndAnOpenDeletedKeySaysSo) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Doomed\\Child"));
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Doomed\\Nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes"), ERROR_ACCESS_DENIED)
      << "HKEY_CLASSES_ROOT is this key";

  HKEY child = Open(HKEY_CURRENT_USER, u"Software\\Doomed\\Child");
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\doomed\\child"), ERROR_SUCCESS);
  EXPECT_EQ(SetNumber(child, u"n", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(QueryText(child, u"n"), u"(none)");
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Doomed"), ERROR_SUCCESS) << "empty now";
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Doomed", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryCalls, EnumerationListsSubkeysByNameAndValuesInTheirOrderThenNoMoreItems) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lists");
  for (const char16_t* name : {u"pear", u"Apple", u"fig"}) RegCloseKey(Create(key, name));
  for (const char16_t* name : {u"zeta", u"Alpha", u"mid"}) SetNumber(key, name, 7);

  std::vector<std::u16string> keys, values;
  char16_t name[32];
  DWORD length = 32;
  for (DWORD i = 0; RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
    EXPECT_EQ(length, std::char_traits<char16_t>::length(name));
    keys.push_back(name);
    length = 32;
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Apple", u"fig", u"pear"}));
  EXPECT_EQ(RegEnumKeyExW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  length = 4;  // "Apple" needs six with its terminator
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD type = 0, data = 0, size = 4;
  length = 32;
  for (DWORD i = 0;
       RegEnumValueW(key, i, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS;
       ++i) {
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, 7u);
    values.push_back(name);
    length = 32;
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"zeta", u"Alpha", u"mid"}));
  length = 32;
  size = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  length = 32;
  EXPECT_EQ(RegEnumValueW(key, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  DWORD subKeys = 0, longestKey = 0, count = 0, longestName = 0, largest = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &count, &longestName,
                             &largest, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(longestKey, 5u) << "Apple, without the terminator";
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(largest, 4u);
  RegCloseKey(key);
}

TEST_F(RegistryCalls, TheVersionIsThereFromTheStartAndClassesRootIsAViewOfTheMachine) {
  HKEY version = Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", KEY_READ);
  EXPECT_EQ(QueryText(version, u"ProductName"), u"Microsoft Windows XP");
  EXPECT_EQ(QueryText(version, u"CurrentVersion"), u"5.1");
  EXPECT_EQ(QueryText(version, u"CurrentBuildNumber"), u"2600");
  EXPECT_EQ(QueryText(version, u"CSDVersion"), u"Service Pack 3");
  RegCloseKey(version);

  RegCloseKey(Create(HKEY_CLASSES_ROOT, u".tarn"));
  RegCloseKey(Open(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.tarn"));
  RegCloseKey(Create(HKEY_CURRENT_CONFIG, u"Display"));
  RegCloseKey(Open(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Display"));
  RegCloseKey(Open(HKEY_USERS, u".DEFAULT"));
  EXPECT_NE(ReadHostFile(path).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.tarn]\n"), std::string::npos)
      << ReadHostFile(path);
}

// Nothing is written before a close or a flush; then the next run reads it.
TEST_F(RegistryCalls, ChangesReachTheFileAtCloseAndFlushAndTheNextRunReadsThem) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
  ASSERT_EQ(SetText(key, u"Player", u"Bo"), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing yet";
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_NE(ReadHostFile(path).find("[HKEY_CURRENT_USER\\Software\\Kept]\n\"Player\" = sz:\"Bo\"\n"), std::string::npos)
      << ReadHostFile(path);
  ASSERT_EQ(SetNumber(key, u"Wins", 3), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(ReadHostFile(path).find("\"Wins\" = dword:00000003"), std::string::npos) << ReadHostFile(path);
  EXPECT_EQ(ReadHostFile(path).find("Windows NT"), std::string::npos) << "the system's values are not copied out";

  ReloadRegistry();
  HKEY again = Open(HKEY_CURRENT_USER, u"software\\kept");
  EXPECT_EQ(QueryText(again, u"player"), u"Bo");
  DWORD wins = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(again, u"Wins", nullptr, nullptr, reinterpret_cast<BYTE*>(&wins), &size), ERROR_SUCCESS);
  EXPECT_EQ(wins, 3u);
  RegCloseKey(again);
}

TEST_F(RegistryCalls, VolatileKeysLastOnlyThisRun) {
  HKEY session = Create(HKEY_CURRENT_USER, u"Software\\Session", KEY_ALL_ACCESS, REG_OPTION_VOLATILE);
  SetNumber(session, u"n", 1);
  HKEY lasting = nullptr;
  EXPECT_EQ(RegCreateKeyExW(session, u"Lasting", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &lasting, nullptr),
            ERROR_CHILD_MUST_BE_VOLATILE);
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Stays"));
  RegCloseKey(session);
  ReloadRegistry();
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Session", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  RegCloseKey(Open(HKEY_CURRENT_USER, u"Software\\Stays"));
}

// A file that is not sound is named with its line and never written over:
// its owner may want what is in it.
TEST_F(RegistryCalls, ACorruptFileIsReportedAndLeftAsItIs) {
  const std::string corrupt = "[HKEY_CURRENT_USER\\Software\\Kept]\n\"Player\" = sz:\"Bo\"\n\"Wins\" = dword:3\n";
  WriteHostFile(path, corrupt);
  const std::string errors = platform_test::CaptureStderr([&] {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
    EXPECT_EQ(QueryText(key, u"Player"), u"(none)") << "nothing of the file is taken";
    SetNumber(key, u"Wins", 4);
    RegCloseKey(key);
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_CANTWRITE);
  });
  EXPECT_EQ(errors, "tarn: registry " + path +
                        " line 3: dword must be 8 hex digits; the file is left as it is, and this run's registry "
                        "changes are not saved\n");
  EXPECT_EQ(ReadHostFile(path), corrupt);
}

// ExitProcess, a fault or the entry's return: whatever the end, the changes
// not yet written are.
TEST_F(RegistryCalls, TheEndOfTheProcessWritesWhatChanged) {
  const int status = platform_test::RunInChild(dir / "errors", [&] {
    SetNumber(HKEY_CURRENT_USER, u"Unclosed", 5);
    TerminateProcess(GetCurrentProcess(), 0);
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(ReadHostFile(path).find("[HKEY_CURRENT_USER]\n\"Unclosed\" = dword:00000005"), std::string::npos)
      << ReadHostFile(path);

  const int returned = platform_test::RunInChild(dir / "errors", [&] {
    SetNumber(HKEY_CURRENT_USER, u"Returned", 6);
    std::exit(0);
  });
  ASSERT_TRUE(WIFEXITED(returned) && WEXITSTATUS(returned) == 0);
  EXPECT_NE(ReadHostFile(path).find("\"Returned\" = dword:00000006"), std::string::npos) << ReadHostFile(path);
}

}  // namespace
