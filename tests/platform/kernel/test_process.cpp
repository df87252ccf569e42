#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/process.h"
#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::ReadHostFile;
using platform_test::RunInChild;
using platform_test::TempDir;

TEST(Process, CurrentProcessIsThePseudoHandle) { EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(0x42)); }

TEST(Process, TerminateProcessEndsWithTheExitCodeAndKeepsData) {
  TempDir dir;
  const std::string data = dir / "out.txt";
  const int status = RunInChild(dir / "stderr", [&] {
    HANDLE file = CreateFileW(CePath(data).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "saved", 5, &written, nullptr);
    // Buffered host output must not be lost either.
    static char buffer[256];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
    std::fputs("buffered line\n", stderr);
    TerminateProcess(GetCurrentProcess(), 42);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(ReadHostFile(data), "saved");
  EXPECT_EQ(ReadHostFile(dir / "stderr"), "buffered line\n");
}

TEST(Process, TerminateProcessRunsNoExitHandlers) {
  TempDir dir;
  const int status = RunInChild(dir / "stderr", [] {
    std::atexit([] { std::fputs("atexit ran\n", stderr); });
    TerminateProcess(GetCurrentProcess(), 0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadHostFile(dir / "stderr"), "");
}

// The hook has its say while the files are still open.
TEST(Process, TerminateProcessRunsTheEndHookFirst) {
  TempDir dir;
  const std::string data = dir / "out.txt";
  static HANDLE file = nullptr;
  const int status = RunInChild(dir / "stderr", [&] {
    file = CreateFileW(CePath(data).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    SetProcessEndHook([] {
      DWORD written = 0;
      std::fputs(WriteFile(file, "last", 4, &written, nullptr) ? "hook wrote\n" : "hook failed\n", stderr);
    });
    TerminateProcess(GetCurrentProcess(), 7);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(ReadHostFile(data), "last");
  EXPECT_EQ(ReadHostFile(dir / "stderr"), "hook wrote\n");
}

TEST(Process, TerminateProcessRefusesOtherHandles) {
  const HANDLE others[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x43),
                           reinterpret_cast<HANDLE>(0x100)};
  for (HANDLE h : others) {
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(h, 1)) << h;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << h;
  }
}

}  // namespace
