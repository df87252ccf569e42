// The kernel32 calls of small programs, in MinGW-w64 programs under the real
// tarn binary on the frozen clock: what each prints is what Windows gives
// for the same calls, but for the waits that would hang there.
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

using Settings = std::vector<std::pair<std::string, std::string>>;

test_support::ChildRun RunProgram(const std::string& name, const std::string& folder, const Settings& settings = {}) {
  test_support::ChildOptions options = test_support::IsolatedTarnRun(folder, TARN_STUB_FOLDER);
  for (const auto& setting : settings) options.set.push_back(setting);
  const std::string program = std::string(TARN_MINGW_PROGRAMS) + "/" + name + ".exe";
  return test_support::RunChild(TARN_BINARY, {program}, options);
}

using test_support::TarnReports;

void ExpectEveryImportBound(const test_support::ChildRun& run) {
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_NE(run.status, 254) << run.errors;
}

// Pages committed by a vectored handler as they are touched; read-only and
// no-access pages fault once each; a decommitted page comes back zero.
constexpr const char* Arena =
    "page 4096, granularity 0x10000, 1 processor, architecture 0, type 586\n"
    "reserved: yes, on a 64 KiB boundary: yes\n"
    "reservation: reserve, +0x0, 0x100000 bytes, protect 0x0, base arena, first protect 0x1\n"
    "commit inside: +0x10000, zero: yes\n"
    "below it: reserve, +0x0, 0x10000 bytes, protect 0x0, base arena, first protect 0x1\n"
    "the commit: commit, +0x10000, 0x2000 bytes, protect 0x4, base arena, first protect 0x1\n"
    "above it: reserve, +0x12000, 0xee000 bytes, protect 0x0, base arena, first protect 0x1\n"
    "touched +0x50000: cd after 1 fault\n"
    "touched page: commit, +0x50000, 0x1000 bytes, protect 0x4, base arena, first protect 0x1\n"
    "read-only: 1, was 0x4, still reads a\n"
    "write to read-only page: 2 faults, reads e\n"
    "after the write: commit, +0x10000, 0x2000 bytes, protect 0x4, base arena, first protect 0x1\n"
    "read of a no-access page: b, 3 faults\n"
    "decommitted: reserve, +0x10000, 0x40000 bytes, protect 0x0, base arena, first protect 0x1\n"
    "decommit 1, touched again reads 0 after 4 faults\n"
    "release with a size: 0, error 87; inside: 0, error 87\n"
    "release: 1\n"
    "released: free\n"
    "commit where the reservation was: refused, error 487\n"
    "commit without a reservation: commit, on a 64 KiB boundary: yes, 0x1000 bytes, zero: yes\n"
    "the last read, of a decommitted page, with no handler:\n";

TEST(KernelMorePrograms, AnArenaCommitsOnTouchAndItsLastFaultIsReported) {
  test_support::TempDir dir{"tarn-kernel-more"};
  const test_support::ChildRun run = RunProgram("arena", dir.path);
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.output, Arena) << run.errors;
  // Nothing handles the last fault: the access violation at byte 5 of a
  // region on a 64 KiB boundary ends the program.
  EXPECT_EQ(run.status, 253) << run.errors;
  const std::string reports = TarnReports(run.errors);
  EXPECT_TRUE(reports.starts_with("tarn: guest access violation: ")) << reports;
  EXPECT_NE(reports.find("0005 at EIP 0x"), std::string::npos) << reports;
}

constexpr const char* Handles =
    "moveable: handle is not the pointer: yes, zero: yes, size 100, flags 0x1\n"
    "locked twice: same pointer yes, flags 0x2, handle from pointer: yes, error 1234\n"
    "first unlock: 1, error 1234\n"
    "second unlock: 0, error 0\n"
    "third unlock: 0, error 158\n"
    "grown: same handle yes, size 100000, text \"kept across a move\"\n"
    "discarded: flags 0x4000, size 0, lock 00000000\n"
    "free: done\n"
    "free again gives the handle back: 1, error 6\n"
    "fixed: lock gives it yes, handle yes, flags 0x0, unlock 1, size 16\n"
    "free fixed: done\n"
    "local moveable: handle apart yes, zero yes, flags 0x1, size 40\n"
    "local grown: same handle yes, 4000, freed yes\n"
    "wait for any: 1, error 0\n"
    "any, the automatic one taken: 102, error 0\n"
    "any, the manual one: 0, error 0\n"
    "all, the automatic one reset: 102, error 0\n"
    "all: 0, error 0\n"
    "manual still set: 0, error 0\n"
    "semaphore taken by all: 102, error 0\n"
    "manual reset: 102, error 0\n"
    "pulsed: 102, error 0\n"
    "forever on nothing: ffffffff, error 1131\n"
    "a bad handle: ffffffff, error 6\n"
    "message wait on the event: 102, error 0\n"
    "message wait, the event set: 0, error 0\n"
    "close the event: 1, error 0\n"
    "wait on it closed: ffffffff, error 6\n"
    "close it again: 0, error 6\n"
    "close the semaphore: 1, error 6\n"
    "a new event takes the slot back: 1, error 0\n"
    "memory: 256 MiB, 192 MiB free, load 25%; ex 1, 256 MiB\n"
    "computer: small buffer 0 (needs 5, error 111), then 1 \"TARN\" 4\n";

constexpr const char* EndlessWait =
    "tarn: WaitForMultipleObjects without a timeout on objects that are not signalled, which no other thread can "
    "signal: the wait fails instead of hanging\n";

TEST(KernelMorePrograms, MemoryHandlesAndEventsBehaveAsOnWindows) {
  test_support::TempDir dir{"tarn-kernel-more"};
  const test_support::ChildRun run = RunProgram("handles", dir.path);
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, Handles) << run.errors;
  EXPECT_EQ(TarnReports(run.errors), EndlessWait);
}

// A frame every 20 ms from the start until the run ends: the script's two
// keys at 300 and 500 ms, WM_CLOSE 500 ms after the script is done, so 50
// frames in 1000 ms of virtual time whatever the host's speed.
TEST(KernelMorePrograms, AFrameLoopPacedByMessageWaitsRunsTheSameOnTheFrozenClock) {
  test_support::TempDir dir{"tarn-kernel-more"};
  std::ofstream(dir / "keys.script") << "wait 300\nkey A\nwait 200\nkey B\n";
  const test_support::ChildRun run =
      RunProgram("frames", dir.path, {{"TARN_INPUT", dir / "keys.script"}, {"TARN_LINGER", "500"}});
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, 50) << run.errors;
  EXPECT_EQ(run.output,
            "exit code 7 after 1000 ms\n"
            "frames 50 (late 0), paints 51\n"
            "waits: 47 timed out, 3 ended by input, 1 by the event\n"
            "keys AB at 300 and 500 ms\n"
            "a look with nothing queued: 102\n")
      << run.errors;
  EXPECT_EQ(TarnReports(run.errors), "");
}

// With no script the run lingers its default 3 s before WM_CLOSE: a loop
// that only ever waits with a timeout is still ended.
TEST(KernelMorePrograms, AFrameLoopWithoutAScriptIsClosedAfterTheLinger) {
  test_support::TempDir dir{"tarn-kernel-more"};
  const test_support::ChildRun run = RunProgram("frames", dir.path);
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 150) << run.errors;
  EXPECT_TRUE(run.output.starts_with("exit code 7 after 3000 ms\nframes 150 (late 0)")) << run.output;
}

constexpr const char* Folders =
    "temp path: needs {T+1}, gives {T}, ends with a backslash: yes\n"
    "temp file: number given, named krn....TMP, attributes 0x20\n"
    "chosen number: 12ab ab12AB.TMP, attributes 0xffffffff, error 2\n"
    "into it: 1\n"
    "current folder is the temp folder: yes\n"
    "make work: 1\n"
    "again: 0 error 183\n"
    "under a missing folder: 0 error 3\n"
    "cut at 6: 1 1, size now 6, flush 1\n"
    "before the start: 0 error 131\n"
    "work\\*: .(dir 0) ..(dir 0) a.txt(9) b.txt(3) c.dat(6) sub(dir 0), then error 18, close 1\n"
    "work\\?.TXT: a.txt(9) b.txt(3), then error 18, close 1\n"
    "WORK\\*.none: none, error 2\n"
    "nowhere\\*: none, error 3\n"
    "work\\a.txt: a.txt(9), then error 18, close 1\n"
    "read-only: 1\n"
    "attributes 0x21, hidden 0x22, normal 0x20, folder 0x10\n"
    "attributes ex: 1, size 9, written after 2000: yes\n"
    "copy: 1\n"
    "copy again: 0 error 80\n"
    "copy over it: 1\n"
    "copy from nothing: 0 error 2\n"
    "move onto b: 0 error 183\n"
    "move replacing: 1\n"
    "move a folder: 1\n"
    "work\\*: .(dir 0) ..(dir 0) b.txt(9) c.dat(6) copy.txt(3) moved(dir 0), then error 18, close 1\n"
    "full path: in the temp folder: yes, rest work\\b.txt, file part b.txt, length right: yes\n"
    "too small: 1\n"
    "remove work: 0 error 145\n"
    "remove a file as a folder: 0 error 267\n"
    "remove moved: 1\n"
    "remove work: 1\n"
    "remove work again: 0 error 2\n"
    "work\\*: none, error 3\n"
    "temp file deleted: 1\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(KernelMorePrograms, AUtilityFindsMovesCopiesAndCleansUpFilesInItsTempFolder) {
  test_support::TempDir dir{"tarn-kernel-more"};
  const test_support::ChildRun run = RunProgram("folders", dir.path, {{"TMP", dir.path}});
  ASSERT_TRUE(run.finished) << run.errors;
  ExpectEveryImportBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  // The temp path is the folder spelled with '\' and one more at the end.
  const size_t length = dir.path.size() + 1;
  const std::string expected =
      Replace(Replace(Folders, "{T+1}", std::to_string(length + 1)), "{T}", std::to_string(length));
  EXPECT_EQ(run.output, expected) << run.errors;
  EXPECT_EQ(TarnReports(run.errors), "");
  // What it deleted and removed is gone from the disk.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
