// Programs that keep their settings in the registry: one run writes them,
// the next reads them back, and a run killed while it writes leaves a file
// the next run reads whole.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "host_launcher.h"
#include "temp_dir.h"

namespace {

// Tarn on `name`.exe in `folder`, whose file "registry" is its registry.
test_support::ChildRun RunProgram(const std::string& name, const std::string& folder,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
  test_support::ChildOptions options = test_support::IsolatedTarnRun(folder, TARN_STUB_FOLDER);
  options.set.emplace_back("USER", "tester");  // the name GetUserName gives
  options.timeout = timeout;
  return test_support::RunChild(TARN_BINARY, {std::string(TARN_REGISTRY_PROGRAMS) + "/mingw_registry_" + name + ".exe"},
                                options);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Nothing stayed unbound and Tarn reported nothing.
void ExpectClean(const test_support::ChildRun& run) {
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("tarn:"), std::string::npos) << run.errors;
}

// What settings.c prints on a run after the first; the Windows answers are
// the numbers: 234 ERROR_MORE_DATA, 2 ERROR_FILE_NOT_FOUND, 5
// ERROR_ACCESS_DENIED, 259 ERROR_NO_MORE_ITEMS, 6 ERROR_INVALID_HANDLE.
std::string ReadBack(int run) {
  return "player: status 0, type 1, 4 bytes as ANSI\n"
         "into 2 bytes: status 234, 4 needed\n"
         "player: Z o eb, terminated: yes\n"
         "wide as ANSI: 80 35, 3 bytes\n"
         "wide as written: 6 bytes\n"
         "recent: type 7, 13 bytes: a.txt, b.txt\n"
         "board: type 3, 3 bytes, 9 9 10\n"
         "missing value: 2\n"
         "set through a read-only handle: 5\n"
         "window: status 0, \"top\", 4 bytes\n"
         "subkeys: Window, then 259\n"
         "values: Player(1) Games(4) Board(3) Recent(7) Wide(1)\n"
         "a value name into 3 bytes: 234\n"
         "info: 1 subkey, 5 values, longest name 6\n"
         "delete a key with subkeys: 5\n"
         "delete a missing key: 2\n"
         "run " +
         std::to_string(run) +
         "\n"
         "Microsoft Windows XP 5.1 2600, as GetVersionEx says: yes\n"
         "user name in 2 bytes: 0, error 122, needs 7\n"  // ERROR_INSUFFICIENT_BUFFER, the terminator counted
         "user name: 1 \"tester\" (7)\n"
         "close: 0, again: 6\n";
}

TEST(RegistryPrograms, SettingsWrittenByOneRunAreReadByTheNext) {
  test_support::TempDir dir{"tarn-registry"};
  const test_support::ChildRun first = RunProgram("settings", dir.path);
  ASSERT_TRUE(first.finished) << first.errors;
  EXPECT_EQ(first.status, 1) << first.errors;
  EXPECT_EQ(first.output, "first run: settings written\n");
  ExpectClean(first);
  const std::string file = ReadFile(dir / "registry");
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Tarn Tests\\Settings]\n"
                      "\"Player\" = sz:\"Zo\xc3\xab\"\n"
                      "\"Games\" = dword:00000001\n"),
            std::string::npos)
      << file;

  for (int run = 2; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const test_support::ChildRun next = RunProgram("settings", dir.path);
    ASSERT_TRUE(next.finished) << next.errors;
    EXPECT_EQ(next.status, 2) << next.errors;
    EXPECT_EQ(next.output, ReadBack(run));
    ExpectClean(next);
  }
}

// Killed between any two instructions, most likely in the middle of one of
// its many writes: the file is the last whole one, and a file left by the
// cut write is never read.
TEST(RegistryPrograms, ARunKilledWhileItWritesLeavesTheRegistryWhole) {
  test_support::TempDir dir{"tarn-registry"};
  // Long enough for many writes, under emulation too.
  const auto kill = std::chrono::milliseconds(test_support::HostLauncher().empty() ? 1500 : 8000);
  const test_support::ChildRun loop = RunProgram("loop", dir.path, kill);
  ASSERT_FALSE(loop.finished) << "the loop never ends by itself\n" << loop.errors;
  ASSERT_EQ(loop.output, "looping\n") << loop.errors;
  // A write cut short by a kill, as it would be left.
  std::ofstream(dir / "registry.new-1") << "[HKEY_CURRENT_USER\\Software\\Tarn Tests\\Loop]\n\"Counter\" = dwo";

  const test_support::ChildRun check = RunProgram("loop_check", dir.path);
  ASSERT_TRUE(check.finished) << check.errors;
  EXPECT_EQ(check.status, 0) << check.output << check.errors;
  EXPECT_EQ(check.output, "counter above 1: yes, values whole: yes\n");
  ExpectClean(check);
  EXPECT_EQ(ReadFile(dir / "registry.new-1"), "[HKEY_CURRENT_USER\\Software\\Tarn Tests\\Loop]\n\"Counter\" = dwo")
      << "another run's file is left alone";
}

}  // namespace
