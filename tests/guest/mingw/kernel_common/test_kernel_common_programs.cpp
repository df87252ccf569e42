// MinGW programs over the everyday kernel32 calls, under the real tarn
// binary: each must bind every import, end with status 0 and print what
// Windows prints for it (the zone is UTC unless a case sets TZ).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

test_support::ChildRun RunProgram(const std::string& name, const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& settings = {}) {
  test_support::ChildOptions options = test_support::IsolatedTarnRun(folder, TARN_STUB_FOLDER);
  options.unset.push_back("TZ");
  options.set.emplace_back("TARN_CLOCK", "2026-07-01T12:00Z");
  for (const auto& setting : settings) options.set.push_back(setting);
  return test_support::RunChild(TARN_BINARY, {std::string(TARN_MINGW_PROGRAMS) + "/" + name + ".exe"}, options);
}

void ExpectCleanRun(const test_support::ChildRun& run) {
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;  // 254 would be an unbound import
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Program {
  const char* name;
  const char* output;    // what Windows prints, in the UTC zone
  const char* toErrors;  // a line standard error must hold, or ""
};

constexpr const char* Strings =
    "apple    < Apple     lstrcmpi =\n"
    "apple    < banana    lstrcmpi <\n"
    "Zebra    > apple     lstrcmpi >\n"
    "file10   < file9     lstrcmpi <\n"
    "9        < a         lstrcmpi <\n"
    "!        < 0         lstrcmpi <\n"
    "co-op    > coop      lstrcmpi >\n"
    "co-op    < cop       lstrcmpi <\n"
    "resume   < r\xe9sum\xe9    lstrcmpi <\n"
    "r\xe9sum\xe9   < resumes   lstrcmpi <\n"
    "         < a         lstrcmpi <\n"
    "abc      = abc       lstrcmpi =\n"
    "wide: < =\n"
    "null: < =\n"
    "CompareString: 1 2 2 3\n"
    "string sort: co-op < coop, word sort >\n"
    "ignore symbols: 2\n"
    "bad flags: 0, error 1004\n"  // ERROR_INVALID_FLAGS
    "lstrcpyn: \"trunc\" \"wid\"\n"
    "LCMapString: 14 \"MIXED CASE \xc9\xc0\" \"mixed case \xe9\xe0\", size asked 3\n"
    "wide upper: 0053 00df\n"  // sharp s has no one-letter capital
    "sort keys order as the compare: yes\n"
    "code pages: ACP 1252 OEM 437, valid 1252 1 65001 1 1251 0\n"
    "CP_ACP: max 1 default '?', UTF-8: max 4\n"
    "locale 0409 thread 0409 lang 0409 system 0409 UI 0409\n";

constexpr const char* Environment =
    "unset: 0, error 203\n"  // ERROR_ENVVAR_NOT_FOUND: the program starts with no variables
    "set: 1\n"
    "read: \"C:\\Apps\\Notes\" (13)\n"
    "too small: 14\n"
    "expanded: \"C:\\Apps\\Notes\\notes.ini and %UNKNOWN% and 100%\" (47)\n"
    "size asked: 14\n"
    "wide: 2, 00e9\n"
    "bad name: 0, error 87\n"
    "block: [AppHome=C:\\Apps\\Notes] [Wide=w\xE9], freed 1\n"  // the ANSI block in Windows-1252
    "deleted: 0\n"
    "empty block: 0 0, freed 1\n";

constexpr const char* Times =
    "file time of 2024-02-29 13:05:09.250: 01da6b0fec361620\n"
    "back: 2024-02-29 13:05:09.250 day 4\n"
    "file time 0: 1601-01-01 00:00:00.000 day 1\n"
    "2023-02-29: 0, error 87\n"
    "high bit: 0\n"
    "zone: id 0 bias 0 daylight bias 0, daylight from month 0 week 0 day 0 00:00, standard from month 0 week 0 day 0 "
    "00:00\n"
    "local: 2024-02-29 13:05:09.250 day 4\n"
    "round trip: 0, earlier -1, later 1\n"
    "short date: 2/29/2024\n"
    "long date: Thursday, February 29, 2024\n"
    "picture: 29/02/2024 Thu Feb 24 day 29\n"
    "time: 1:05:09 PM\n"
    "no seconds: 1:05 PM\n"
    "picture: 01:05 PM\n"
    "24 hours: 13:05:09\n"
    "size asked: 10\n"
    "format and flag: 0, error 1004\n"
    "number: -1,234,567.89\n"
    "number of its own form: (,3)\n"
    "tick count 64 moved by 1500\n";

constexpr const char* MiscCalls =
    "IsBadReadPtr: data 0, null 1, null size 0 0, unmapped 1, far past its end 1\n"
    "IsBadWritePtr: data 0, unmapped 1\n"
    "IsBadStringPtr: data 0, constant 0, null 1\n"
    "IsBadCodePtr: main 0\n"
    "EncodePointer: changes yes, decodes back yes; system yes\n"
    "features: cmpxchg8b 1 rdtsc 1 mmx 0 sse 0 emulated fpu 0\n"  // the interpreter's CPUID
    "breakpoint: exception 80000003\n"
    "after the breakpoint\n"
    "file type: disk file 1, bad handle 0\n"
    "DuplicateHandle: 1, other handle 1, writes after the first closed: 4\n"
    "exit code: 1 259\n"  // STILL_ACTIVE
    "affinity 1 1, Beep 1, handles 40, console handler 1, SleepEx 0\n"
    "CreateProcess: 0, error 5\n"  // ERROR_ACCESS_DENIED
    "WinExec: 5, error 5\n"
    "heap: size 100, zeroed 1, block valid 1, heap valid 1\n"
    "after free: valid 0\n"
    "module of main is the program: yes; kernel32 found\n"
    "disk space: 1, total above available 1\n"
    "clusters: 1, 512-byte sectors\n"
    "drive types: current 3, a folder that is not there 1\n"  // DRIVE_FIXED, DRIVE_NO_ROOT_DIR
    "SList: depth 2, popped the last pushed 1\n"
    "flushed: depth 0\n"
    "LoadLibraryEx: same module\n";

// clang-format off
const Program Programs[] = {
    {"strings",     Strings,     ""},  // word sort, case maps, code pages
    {"environment", Environment, ""},  // the guest's own variables
    {"times",       Times,       ""},  // file times, the zone, date and time text
    {"misc_calls",  MiscCalls,   "tarn: the program asked to start \"notepad.exe readme.txt\", which is refused"},
};
// clang-format on

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class KernelCommonProgram : public ::testing::TestWithParam<Program> {};

TEST_P(KernelCommonProgram, BindsEveryImportAndPrintsWhatWindowsPrints) {
  const Program& program = GetParam();
  test_support::TempDir dir{"tarn-kernel-common"};
  const test_support::ChildRun run = RunProgram(program.name, dir.path);
  ExpectCleanRun(run);
  EXPECT_EQ(run.output, program.output);
  EXPECT_NE(run.errors.find(program.toErrors), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Programs, KernelCommonProgram, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// In a zone with summer time the rules of the clock's year come out as
// Windows writes them (the last Sunday of March and of October), and a
// file time turns local on the bias in force now, July, whatever its date.
TEST(KernelCommonTimes, TheZoneOfTzGivesItsRulesAndTheBiasOfNow) {
  test_support::TempDir dir{"tarn-kernel-common"};
  const test_support::ChildRun run = RunProgram("times", dir.path, {{"TZ", "Europe/Berlin"}});
  ExpectCleanRun(run);
  EXPECT_NE(run.output.find("zone: id 2 bias -60 daylight bias -60, daylight from month 3 week 5 day 0 02:00, "
                            "standard from month 10 week 5 day 0 03:00\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("local: 2024-02-29 15:05:09.250 day 4\n"), std::string::npos) << run.output;
}

constexpr const char* SettingsRead =
    "sections (21): [Window] [Recent] [Colors]\n"
    "keys of window (19): [Left] [Top] [Maximized]\n"
    "Left = \"120\" (3)\n"
    "Top = \"45\"\n"
    "File1 = \"C:\\notes.txt\"\n"
    "File9 = \"default\" (7)\n"                   // the default loses its trailing blanks
    "File2 in 5 = \"repo\" (4)\n"                 // cut short: size - 1
    "sections in 10: 8, ends in two NULs: yes\n"  // a list cut short: size - 2
    "ints: Left 120 Top 45 Maximized 1 missing 640\n"
    "Colors (22): [Back=white] [Fore=black]\n"
    "wide name ends in 00e9\n"
    "win.ini: hello\n"
    "by the Windows folder's path: in the Windows folder\n"
    "system folder: \\Windows\n"
    "sections now (14): [Window] [Colors]\n"
    "Window now (23): [Left=200] [Maximized=0x1]\n"
    "missing file: \"fallback\" (8), error 2\n";

// Two runs in one folder: the first writes the settings, the second reads,
// changes and deletes them. Bare names live in the profile folder, a path
// in its own; the files are whole, in the ANSI code page, with CR LF.
TEST(KernelCommonSettings, WrittenByOneRunAndReadByTheNext) {
  test_support::TempDir dir{"tarn-kernel-common"};
  const test_support::ChildRun first = RunProgram("settings", dir.path);
  ExpectCleanRun(first);
  EXPECT_EQ(first.output, "written: all\n");
  const test_support::ChildRun second = RunProgram("settings", dir.path);
  ExpectCleanRun(second);
  EXPECT_EQ(second.output, SettingsRead);

  EXPECT_EQ(ReadWhole(dir.path + "/profile/settings.ini"),
            "[Window]\r\nLeft=200\r\nMaximized=0x1\r\n[Colors]\r\nBack=white\r\nFore=black\r\n");
  EXPECT_EQ(ReadWhole(dir.path + "/profile/win.ini"), "[TarnTest]\r\nGreeting=hello\r\n");
  EXPECT_EQ(ReadWhole(dir.path + "/local.ini"), "[Wide]\r\nName=caf\xe9\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/profile/settings.ini.tarn-new"));
}

}  // namespace
