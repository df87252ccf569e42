// Programs built by MinGW-w64 with its default start-up, under the real
// tarn binary: the C start-up (msvcrt.dll, the kernel32 calls it makes, the
// thread block it reads) runs them to their exit code. Portable programs
// must print what the same source built for this host prints; the others
// what msvcrt prints on Windows; the message-box programs show their box.
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temp_dir.h"

namespace {

// Tarn on the MinGW program `name`, in `folder`.
test_support::ChildRun RunProgram(const std::string& name, const std::string& folder) {
  return test_support::RunIsolatedTarn(TARN_BINARY, std::string(TARN_MINGW_PROGRAMS) + "/" + name + ".exe", folder,
                                       TARN_STUB_FOLDER);
}

using test_support::TarnReports;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The message-box programs: ANSI GUI programs as people write them, whose
// one message box the headless run answers with its first button.
struct BoxProgram {
  const char* name;
  const char* box;  // the headless run's line for the message box
  int status;
};

// clang-format off
const BoxProgram BoxPrograms[] = {
    {"hello",   "[MessageBox] Hello: Hello from MinGW", 3},  // C, a message box
    // C, the heap, qsort, doubles: 1..992 and half the largest
    {"numbers", "[MessageBox] Numbers: smallest 1, largest 992, largest half 496.0", 107},
    // C++: containers and an exception
    {"words",   "[MessageBox] Words: sorted: 12 30 7 apple apple fig pear\ntotal 49, apples 2", 146},
};
// clang-format on

void PrintTo(const BoxProgram& program, std::ostream* out) { *out << program.name; }

class MingwBoxProgram : public ::testing::TestWithParam<BoxProgram> {};

TEST_P(MingwBoxProgram, ShowsItsMessageBoxAndEndsWithItsExitCode) {
  const BoxProgram& program = GetParam();
  test_support::TempDir dir{"tarn-mingw"};
  const test_support::ChildRun run = RunProgram(program.name, dir.path);
  ASSERT_TRUE(run.finished) << program.name << " still running at the time limit\n" << run.errors;
  EXPECT_EQ(run.status, program.status) << run.errors;
  EXPECT_NE(run.errors.find(program.box), std::string::npos) << run.errors;
  // No import stayed unbound, and nothing stopped it.
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_EQ(TarnReports(run.errors), "") << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Programs, MingwBoxProgram, ::testing::ValuesIn(BoxPrograms),
                         [](const ::testing::TestParamInfo<BoxProgram>& info) { return std::string(info.param.name); });

// What msvcrt prints on Windows for msvcrt_formats.c.
constexpr const char* MsvcrtFormats =
    "[42] [   42] [42   ] [00042] [+42] [ 42]\n"
    "[-1234567890123] [18446744073709551615] [123456789a] [77]\n"
    "[1.234568e+004] [1.200000E-004] [1.000e+000] [1e-010] [1.23457e+008] [1E+100]\n"
    "[3.141593] [3] [0.3333333333] [  -1.500] [0.13    ]\n"
    "[ff] [BEEF] [10] [0xff] [010] [00001234]\n"
    "[text] [     right] [left      ] [cu] [c] [%]\n"
    "_snprintf: 7 4 -1, buffer [much too]\n"
    "sprintf: 7 [7-x-2.3]\n"
    "wide: [5 wide 1.50 narrow] 18\n"
    "swprintf_s: -1, []\n"
    "rand after srand(1): 41 18467 6334 26500 19169\n"
    "rand after srand(2024): 4542 6648\n";

// What kernel32 gives on Windows for kernel_calls.c, but for the wait that
// would hang there: on the one thread it fails with a report instead.
constexpr const char* Resources =
    "GREETING: 22 bytes: 68 65 6c 6c 6f 20 66 72\n"
    "text: hello from a resource\n"
    "greeting, any case: 22 bytes: 68 65 6c 6c 6f 20 66 72\n"
    "#7: 10 bytes: 01 00 02 00 03 00 04 00\n"  // RCDATA numbers are 16-bit words
    "id 7, Ex: 10 bytes: 01 00 02 00 03 00 04 00\n"
    "LEVELS of type TABLE: 10 bytes: 65 61 73 79 00 68 61 72\n"
    "missing: not found, error 1814\n"  // ERROR_RESOURCE_NAME_NOT_FOUND
    "FreeResource 0\n"
    "types: 382 301 284 248 210\n";  // a: lower, xdigit; Z: upper; 5: digit; blank; punctuation

constexpr const char* UserCalls =
    "intersect: 1 (5,5,10,10)\n"
    "no overlap: 0 (0,0,0,0)\n"
    "union: 1 (0,0,20,20)\n"
    "subtract the top band: 1 (0,4,10,10)\n"
    "subtract a corner: 1 (0,0,10,10)\n"
    "empty 0 1, equal 1\n"
    "registered: 0xC000 and up, same again 1\n"
    "child id 102\n"
    "child id 103\n"
    "child id 101\n"
    "children 3\n"
    "property 42, by wide name 42\n"
    "removed 42, then 0\n"
    "thread matches 1, process matches 1, iconic 0, zoomed 0\n"
    "desktop: 240x320, a window's parent 1\n"
    "work area is the screen: 1\n"
    "non-client metrics 1, caption 1, message font Tahoma\n"
    "mode 1: 240x320, the screen's 1; a second mode 0\n"
    "change to 640x480: -2, to its own mode: 0\n"
    "monitor 1, primary 1, device \\\\.\\DISPLAY1, off-screen point 00000000\n"
    "cursor count 0, then -1\n"
    "edge adjusted: 1 (12,12,28,28)\n"
    "edge pixels: c0c0c0 ffffff 000000 808080 000000\n"  // light and white top-left, black and shadow bottom-right with the corners
    "alpha 1 0, alnum 1, upper 1 1, lower 1\n"
    "prev 1 0\n";

constexpr const char* KernelCalls =
    "critical section: entered 2 times, lock count 1, owner is this thread: yes\n"
    "left: recursion 0, lock count -1\n"
    "TLS: two slots differ, fresh value 00000000, last error 0\n"
    "TLS: value 00001234, free 1, free again 0, error 87\n"
    "semaphore: first wait 0, second 258 after 250 ms\n"
    "release 2: 1, previous 0\n"
    "release 1 more: 0, error 298\n"
    "wait with nothing to release it: ffffffff, error 1131\n"
    "ids: process 260, thread 264\n"
    "version 5.1 build 2600, NT; GetVersionEx 5.1.2600 platform 2 \"Service Pack 3\"\n"
    "message of 2 (44): The system cannot find the file specified.\r\n"
    "message string: notes.txt has 7 lines\r\n"
    "unknown code: 0, error 317\n"
    "counter: 1000 per second, 1500 counts over a 1500 ms sleep\n"
    "file time is after 2020: yes\n"
    "interlocked: 6 6 10 20, now 20\n"
    "stack: committed, read-write\n"
    "code: committed, in the image: yes\n"
    "VirtualProtect: 1 1, the second saw read-only: yes\n"
    "lead bytes: 932 0x81 1, 932 0x41 0, 1252 0x81 0\n";

// What msvcrt's scanf family reads for msvcrt_scanning.c.
constexpr const char* MsvcrtScanning =
    "8 fields: 17 -31 493 255 2500.0 1.25 apples pears, 42 characters\n"
    "2 fields: 123456789012 [abc]\n"
    "3 fields: 25/12/2024\n"
    "no match: 0, empty input: -1\n"
    "alpha=1 beta=2 gamma=3 sum 4.5, at the end -1\n";

// What msvcrt does for msvcrt_files.c.
constexpr const char* MsvcrtFiles =
    "[one] 4 bytes\n"
    "[two] 4 bytes\n"
    "[three] 6 bytes\n"
    "binary: 32 bytes\n"
    "rename onto a file that exists: -1, errno 13 (Permission denied)\n"
    "rename to a new name: 0, errno 0 (-)\n"
    "rename a missing file: -1, errno 2 (No such file or directory)\n"
    "remove: 0, errno 0 (-)\n"
    "remove it again: -1, errno 2 (No such file or directory)\n"
    "open a removed file: fails, errno 2\n";

// What msvcrt gives for msvcrt_conversions.c.
constexpr const char* MsvcrtConversions =
    "_itoa: -255 ffffffff 11111111 z\n"
    "_i64toa: -1234567890123, _ultoa: 4000000000\n"
    "wcstol: -127, stopped at 'z'; wcstod: 250.000; _wtoi: 42\n"
    "mbstowcs: 4, e-acute is U+00E9; wcstombs: 4, byte E9\n"
    "tmpfile: read back \"scratch data\"\n";

constexpr const char* WideStart = "argc 1, argv[0] ends in .exe: yes, argv[argc] null: yes, environment given\n";

constexpr const char* EndlessWait =
    "tarn: WaitForSingleObject without a timeout on a semaphore of count 0, which no other thread can release: the "
    "wait fails instead of hanging\n";

struct Running {
  const char* name;
  int exitCode;
  const char* expected;  // standard output; null: what the native build prints
  const char* toStandardError;
  const char* reports;  // Tarn's own lines on standard error
};

// clang-format off
const Running RunningPrograms[] = {
    {"startup",        42, nullptr,       "to standard error\n", ""},           // atexit order, exit() deep inside, buffered output
    {"files",           0, nullptr,       "",                    ""},           // fopen family, positions, ungetc, binary blocks
    {"scanning",        0, nullptr,       "",                    ""},           // sscanf, strtol, strtod
    {"sorting",         0, nullptr,       "",                    ""},           // qsort, bsearch, gmtime, strftime, mktime
    {"math",            0, nullptr,       "",                    ""},           // the math library on the x87
    {"classes",        25, nullptr,       "",                    ""},           // C++: statics, virtual calls, streams, exceptions
    {"startup_O0", 42, nullptr, "to standard error\n", ""},  // the same at -O0
    {"files_O0", 0, nullptr, "", ""},
    {"classes_O0", 25, nullptr, "", ""},
    {"thread_locals", 26, nullptr, "", ""},  // __thread variables in TLS slots
    {"jumps", 3, nullptr, "", ""},  // setjmp and longjmp out of nested calls
    {"x87_library", 0, nullptr, "", ""},  // log1p, remainder, logb and the x87 environment
    {"wide_start",     11, WideStart,       "",                    ""},           // -municode: wmain and the wide start-up
    {"msvcrt_formats",  0, MsvcrtFormats, "",                    ""},           // msvcrt's own printf and rand
    {"msvcrt_conversions", 0, MsvcrtConversions, "", ""},  // _itoa, wide numbers, multibyte text, tmpfile
    {"assertion", 3, "before the assert\n", "Assertion failed: count == 2, file ", ""},  // assert's report and exit code
    {"msvcrt_files", 0, MsvcrtFiles, "", ""},  // text mode, rename, remove and errno
    {"msvcrt_scanning", 0, MsvcrtScanning, "", ""},  // msvcrt's own scanf family
    {"kernel_calls",    0, KernelCalls,   "",                    EndlessWait},  // the one thread's kernel32
    {"resources",       0, Resources,     "",                    ""},           // 8-bit resource names, sizes, character types
    {"user_calls",      0, UserCalls,     "",                    ""},           // rectangles, atoms, properties, the screen, edges
};
// clang-format on

void PrintTo(const Running& program, std::ostream* out) { *out << program.name; }

class MingwProgram : public ::testing::TestWithParam<Running> {};

TEST_P(MingwProgram, RunsToItsExitCodeAndPrintsWhatItShould) {
  const Running& program = GetParam();
  test_support::TempDir dir{"tarn-mingw"};
  const test_support::ChildRun run = RunProgram(program.name, dir.path);
  ASSERT_TRUE(run.finished) << program.name << " still running at the time limit\n" << run.errors;
  EXPECT_EQ(TarnReports(run.errors), program.reports);
  EXPECT_EQ(run.status, program.exitCode) << run.errors;
  EXPECT_NE(run.errors.find(program.toStandardError), std::string::npos) << run.errors;

  std::string expected;
  if (program.expected != nullptr) {
    expected = program.expected;
  } else {
    test_support::TempDir nativeDir{"tarn-mingw-native"};
    test_support::ChildOptions options;
    options.folder = nativeDir.path;
    const std::string native = std::string(TARN_MINGW_PROGRAMS) + "/native/" + program.name;
    const test_support::ChildRun reference = test_support::RunChild(native, {}, options);
    ASSERT_TRUE(reference.finished && reference.status == program.exitCode) << native << "\n" << reference.errors;
    expected = reference.output;
  }
  EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, MingwProgram, ::testing::ValuesIn(RunningPrograms),
                         [](const ::testing::TestParamInfo<Running>& info) { return std::string(info.param.name); });

// A file written in text mode has msvcrt's line ends on disk, whatever the
// host's are: the same text read back had them taken off again.
TEST(MingwFiles, TextModeWritesCarriageReturnLineFeed) {
  test_support::TempDir dir{"tarn-mingw"};
  const test_support::ChildRun run = RunProgram("files", dir.path);
  ASSERT_TRUE(run.finished && run.status == 0) << run.errors;
  EXPECT_EQ(ReadFile(dir.path + "/notes.txt"), "line 1 of notes\r\nsecond line\r\n3\r\nappended\r\n");
  EXPECT_EQ(ReadFile(dir.path + "/block.bin").size(), 64u) << "binary mode writes the bytes as they are";
}

// Two DLLs of the program's own, built with MinGW's DLL start-up at one
// base and found beside the program from another folder: the second is
// moved, a pointer in its data with it; each DllMain gets its image base as
// its handle, and each is detached at the end, after the program's output.
TEST(MingwLibraries, TwoDllsAtOneBaseStartWorkWhereTheyLieAndEnd) {
  test_support::TempDir dir{"tarn-mingw"};
  const test_support::ChildRun run = RunProgram("twins", dir.path);
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "a: attached, its handle is its base\n"
            "b: attached, its handle is its base\n"
            "a: 41 42, b: 41\n"
            "the two DLLs lie apart\n"
            "GetModuleHandle gives each its base: yes\n")
      << run.errors;
  EXPECT_EQ(ReadFile(dir.path + "/detached_a.txt"), "a detached after 2 calls\r\n");
  EXPECT_EQ(ReadFile(dir.path + "/detached_b.txt"), "b detached after 1 calls\r\n");
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
}

}  // namespace
