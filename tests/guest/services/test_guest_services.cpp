// The service programs under the real tarn binary, headless, each from a
// fresh temporary folder: what they print, the status they end with, and
// the files they leave.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

constexpr int TimeLimitSeconds = 120;

std::string Program(const std::string& name) { return std::string(TARN_SERVICE_PROGRAMS) + "/" + name; }

// The program's path as the guest sees it: the platform writes '\' for '/'.
std::string CePath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

using TarnRun = test_support::ChildRun;

using Environment = std::vector<std::pair<const char*, const char*>>;

// Runs tarn on `image` with `folder` as current directory. Standard error
// is the guest's debug output.
TarnRun RunTarn(const std::string& image, const std::string& folder, const Environment& environment = {}) {
  test_support::ChildOptions options;
  options.folder = folder;
  options.unset = {"TARN_COUNT_INSTRUCTIONS", "TZ", "TARN_CLOCK", "TARN_CLOCK_FROZEN"};
  options.set = {{"TARN_WINDOWS_DIR", TARN_STUB_FOLDER}};
  for (const auto& [name, value] : environment) options.set.emplace_back(name, value);
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class GuestServices : public ::testing::Test {
 protected:
  test_support::TempDir dir{"tarn-services"};
  const std::string folder = dir.path;

  TarnRun Run(const std::string& program, const Environment& environment = {}) {
    TarnRun run = RunTarn(Program(program), folder, environment);
    EXPECT_TRUE(run.finished) << program << " still running after " << TimeLimitSeconds << " s";
    return run;
  }
};

TEST_F(GuestServices, FileRoundTripInTheCurrentFolderAndOpeningWhatIsNotThere) {
  const TarnRun run = Run("files.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, Lines({
                            "files.exe - load dll - kernel32.dll",
                            "write: 1, 20 bytes",
                            "close: 1",
                            "size: 20, high 0",
                            "read: 1, 20 bytes, same",
                            "read at the end: 1, 0 bytes",
                            "missing file: INVALID_HANDLE_VALUE, error 2",
                            "missing folder: INVALID_HANDLE_VALUE, error 3",
                            "create new over a file: INVALID_HANDLE_VALUE, error 80",
                            "null name: INVALID_HANDLE_VALUE, error 87",
                        }));
  std::ifstream written(folder + "/round.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "round trip\r\n\x80\xE9\xFF end\n");
}

TEST_F(GuestServices, HeapsLocalMemoryAndTheRuntimesMalloc) {
  const TarnRun run = Run("memory.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors,
            // clang-format off
            Lines({
                "memory.exe - load dll - kernel32.dll",
                "process heap: yes",
                "small blocks: 300 allocated, 300 intact, 300 freed",
                "large block: zeroed 1, both ends written 1, freed 1",
                "bad frees: inside a block 0 (error 87), first 1, again 0 (error 87), null 1",
                "private heap: small yes, over its maximum no, destroyed 1",
                "local: LPTR yes and zeroed 1, fixed yes",
                "runtime: realloc kept 1 and 1, calloc zeroed 1, overflowing calloc NULL, malloc(0) a block",
            }));
  // clang-format on
}

TEST_F(GuestServices, LibraryCallsAndModuleFileNames) {
  // The DLL is found beside the program under the name the program asks
  // for, as on Windows, before the copy in the current folder.
  std::filesystem::copy_file(Program("svclib.dll"), folder + "/svclib.dll");
  const std::string path = CePath(Program("modules.exe"));
  const std::string library = CePath(Program("svclib.dll"));
  const TarnRun run = Run("modules.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, Lines({
                            "modules.exe - load dll - kernel32.dll",
                            "GetModuleHandleA(NULL): same",
                            "GetModuleHandleW(NULL): same",
                            "GetModuleHandleA(\"MODULES.EXE\"): same",
                            "GetModuleHandleW(L\"Modules.Exe\"): same",
                            "GetModuleHandleA(\"KERNEL32.dll\"): found",
                            "GetModuleHandleA(\"svclib.dll\") before loading: NULL",
                            "file name A, size 1: []",
                            "file name A, size 6: [" + path.substr(0, 5) + "]",
                            "file name A, size 260: [" + path + "]",
                            "file name W, size 1: []",
                            "file name W, size 6: [" + path.substr(0, 5) + "]",
                            "file name W, size 260: [" + path + "]",
                            "LoadLibraryA(\"svclib.dll\"): found",
                            "LoadLibraryW(L\"SVCLIB.DLL\"): same",
                            "GetModuleHandleW(L\"svclib.dll\"): same",
                            "GetProcAddress Triple: found, Greeting: found, Missing: NULL, triple: NULL",
                            "Triple(7) = 21, Greeting() = hello from svclib",
                            "file name A, size 1: []",
                            "file name A, size 6: [" + library.substr(0, 5) + "]",
                            "file name A, size 260: [" + library + "]",
                            "file name W, size 1: []",
                            "file name W, size 6: [" + library.substr(0, 5) + "]",
                            "file name W, size 260: [" + library + "]",
                            "after one FreeLibrary: same",
                            "after two: NULL",
                            "LoadLibraryA(\"absent.dll\"): NULL, error 2",
                        }));
}

TEST_F(GuestServices, StringTablesAndCustomResources) {
  const TarnRun run = Run("resources.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, Lines({
                            "resources.exe - load dll - kernel32.dll",
                            "user32.dll - load dll - kernel32.dll",
                            "gdi32.dll - load dll - kernel32.dll",
                            "user32.dll - load dll - gdi32.dll",
                            "resources.exe - load dll - user32.dll",
                            "LoadStringW 1, size 64: 5 [first]",
                            "LoadStringW 3, size 64: 0 []",
                            "LoadStringW 15, size 64: 15 [last of block 1]",
                            "LoadStringW 16, size 64: 16 [first of block 2]",
                            "LoadStringW 17, size 8: 39 [a strin]",
                            "LoadStringW 99, size 64: 0 []",
                            "LoadStringW 1, size 64: 0, buffer untouched",
                            "LoadStringA 2, size 64: 7 [Gr\xC3\xBC\xC3\x9F"
                            "e \xE2\x82\xAC]",
                            "LoadStringA 4, size 64: 6 [fourth]",
                            "LoadStringA 3, size 64: 0 []",
                            "LoadStringA 17, size 8: 0 [], error 122",
                            "LoadStringA 17, size 40: 39 [a string of forty characters, no less..]",
                            "LoadStringA 17, size 0: 0, buffer untouched",
                            "LoadStringA 1, size 64: 0, buffer untouched",
                            "GREETING of TARNDATA: [Hello from a resource]",
                            "the same with a null module: [Hello from a resource]",
                            "greeting in small letters: [Hello from a resource]",
                            "7 of TARNDATA: [seven]",
                            "#7 of TARNDATA: [seven]",
                            "GREETING of OTHER: not found",
                            "block 2 as #6: found, first length 16",
                            "block 2 as RT_STRING: same",
                        }));
}

// Each line: the format, the text, its length. The runtime's va_list forms
// print a line of their own only when they disagree with the variadic call.
TEST_F(GuestServices, FormattingWideAnd8BitAgainstATableOfFormats) {
  const TarnRun run = Run("format.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, Lines({
                            "format.exe - load dll - kernel32.dll",
                            "user32.dll - load dll - kernel32.dll",
                            "gdi32.dll - load dll - kernel32.dll",
                            "user32.dll - load dll - gdi32.dll",
                            "format.exe - load dll - user32.dll",
                            "[%d] -> [42] (4)",
                            "[%5d|%-5d|%05d] -> [   42|42   |00042] (19)",
                            "[%+d|% d|%d] -> [+7| 7|-7] (10)",
                            "[%u|%x|%X|%#x|%o] -> [4294967295|ff|FF|0xff|10] (26)",
                            "[%lld|%I64u] -> [-1|4294967296] (15)",
                            "[%hd|%hu] -> [22136|65535] (13)",
                            "[%c%c|%3c] -> [ok|  x] (8)",
                            "[%s|%.3s|%8s|%-8s] -> [text|abc|   right|left    ] (28)",
                            "[%S|%ls|%hs] -> [wide \xE2\x82\xAC|l|h] (12)",
                            "[%s] -> [(null)] (8)",
                            "[%*d|%-*d|%.*s] -> [    42|42    |xy] (18)",
                            "[%.2f] -> [2.50] (6)",
                            "[%e|%g] -> [1.234500e+003|0.0001] (22)",
                            "[%g|%+.1f] -> [1e+010|-0.1] (13)",
                            "[%p] -> [00001234] (10)",
                            "[%%|%q|%] -> [%|q|] (6)",
                            "[caf\xC3\xA9 \xE2\x82\xAC] -> [caf\xC3\xA9 \xE2\x82\xAC] (8)",
                            "[%d|%5d|%-5d|%05d] -> [-3|    3|3    |00003] (22)",
                            "[%u|%x|%X|%#x] -> [4000000000|ab|AB|0xab] (23)",
                            "[%I64d|%p] -> [-2|00001234] (13)",
                            "[%s|%S|%c|%C] -> [wide|narrow|w|n] (17)",
                            "[%ls|%hs|%.3s|%5.1s] -> [l|h|abc|    x] (15)",
                            "[%f|%o|%*d|%%] -> [f|o|*d|%] (10)",
                            "[caf\xC3\xA9 \xE2\x82\xAC] -> [caf\xC3\xA9 \xE2\x82\xAC] (8)",
                            "snprintf size 0: 8 [################]",
                            "snprintf size 1: 8 []",
                            "snprintf size 4: 8 [123]",
                            "snprintf size 8: 8 [1234-ab]",
                            "snprintf size 9: 8 [1234-abc]",
                            "snprintf size 100: 8 [1234-abc]",
                            "wsprintfW of 1500 characters: 1023",
                            // printf writes a long text in pieces that the debug output takes.
                            std::string(1499, ' ') + "7|",
                            "printf of a long line: 1502",
                        }));
}

// clang-format off
const std::vector<std::string> TextLines = {
    "text.exe - load dll - kernel32.dll",
    "1252 to wide: 6 [0041 20AC 00E9 0178 00FF 0000]",
    "size asked: 6",
    "into 3: 0, error 122",
    "wide to 1252: 6 [41 80 E9 9F FF 00]",
    "outside 1252: 4 [78 3F 80 00]",
    "default used: 1",
    "UTF-8 to wide: 3 [00E9 20AC 0000]",
    "LCID: 0x0409",
    "item 0x1001: A 8 [English], W 8 [English]",
    "item 0x1002: A 14 [United States], W 14 [United States]",
    "item 0x000E: A 2 [.], W 2 [.]",
    "item 0x000F: A 2 [,], W 2 [,]",
    "item 0x001F: A 9 [M/d/yyyy], W 9 [M/d/yyyy]",
    "item 0x0038: A 8 [January], W 8 [January]",
    "item 0x0030: A 7 [Sunday], W 7 [Sunday]",
    "size of SENGLANGUAGE: 8",
    "into 4: 0, error 122, buffer untouched",
    "code page as a number: 4 bytes, 1252",
    // A z 7 blank e-acute !: upper, lower, digit, space and blank, lower, punctuation.
    "CT_CTYPE1 1: 381 302 284 248 302 210",
    "system time: 2024-02-29 12:34:56.000, day of week 4",
};
// clang-format on

TEST_F(GuestServices, TextConversionLocaleAndAClockThatAgreesWithItself) {
  const Environment frozen = {{"TARN_CLOCK", "2024-02-29T12:34:56Z"}, {"TARN_CLOCK_FROZEN", "1"}};
  TarnRun run = Run("text.exe", frozen);
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> expected = TextLines;
  expected.push_back("local time: 2024-02-29 12:34:56.000, day of week 4");
  expected.push_back("tick count: 0 then 0");
  EXPECT_EQ(run.errors, Lines(expected));

  // Five hours west of UTC: the same instant, another local time.
  Environment west = frozen;
  west.push_back({"TZ", "EST5"});
  run = Run("text.exe", west);
  expected = TextLines;
  expected.push_back("local time: 2024-02-29 07:34:56.000, day of week 4");
  expected.push_back("tick count: 0 then 0");
  EXPECT_EQ(run.errors, Lines(expected));
}

TEST_F(GuestServices, FixedResultsAndTheOptionsQuery) {
  const TarnRun run = Run("fixed.exe");
  EXPECT_EQ(run.status, 0) << run.errors;
  // 0x5A5A5A5A is what EAX held before the trap: those services leave it.
  EXPECT_EQ(run.errors, Lines({
                            "fixed.exe - load dll - kernel32.dll",
                            "15 = 0x00000000",
                            "24 = 0x5A5A5A5A",
                            "26 = 0x00000000",
                            "28 = 0x00000000",
                            "30 = 0x00000000",
                            "32 = 0x00000000",
                            "37 = 0x00000000",
                            "38 = 0x00000000",
                            "39 = 0x00000000",
                            "40 = 0x00000000",
                            "43 = 0x00000000",
                            "49 = 0x5A5A5A5A",
                            "52 = 0x5A5A5A5A",
                            "53 = 0x5A5A5A5A",
                            "57 = 0x00000000",
                            "58 = 0x00000000",
                            "59 = 0x00000000",
                            "72 = 0x00000001",
                            "73 = 0x00000001",
                            "77 = 0x00000000",
                            "78 = 0x00000000",
                            "79 = 0x00000000",
                            "0x1001F = 0xFFFFFFFF",
                            "0x10031 = 0x00000000",
                            "0x10032 = 0x00000000",
                            "0x10033 = 0x5A5A5A5A",
                            "0x10035 = 0x5A5A5A5A",
                            "0x10036 = 0x5A5A5A5A",
                            "0x10037 = 0x5A5A5A5A",
                            "0x1003A = 0x5A5A5A5A",
                            "SetErrorMode = 0x8004",
                            "GetCurrentProcess = 00000042, GetCurrentThread = 00000041",
                            "IsDebuggerPresent = 0",
                            "command line [] [], environment [] apart",
                            "FreeEnvironmentStringsW = 1",
                            "startup: cb 0, flags 1, show 5, other bytes set 0",
                            "options query [Options]: 1 [1,0,0,0,0,0]",
                            "options query [options]: 0 [-]",
                            "options query [Options ]: 0 [-]",
                        }));
}

TEST_F(GuestServices, ExitProcessAndTerminateProcessEndTheRunWithTheGuestsCode) {
  TarnRun run = Run("exit.exe");
  EXPECT_EQ(run.status, 42);
  EXPECT_EQ(run.errors, "exit.exe - load dll - kernel32.dll\nbefore ExitProcess\n");
  run = Run("terminate.exe");
  EXPECT_EQ(run.status, 9);
  EXPECT_EQ(run.errors, "terminate.exe - load dll - kernel32.dll\nbefore TerminateProcess\n");
}

}  // namespace
