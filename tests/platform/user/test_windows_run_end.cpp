/*
 * Checks how a run comes to an end when the program itself does not stop: it gets WM_CLOSE, and if
 * that does not help, the process is stopped with exit code 252. RunEnvironment takes an input
 * script and a linger time, and the clock is virtual, so the times can be compared exactly. Runs
 * that end the process are in functions of their own, which EXPECT_EXIT executes in a child
 * process.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

HWND CreateMainWindow() {
  RegisterRecordingClass(u"Main");
  return CreateTopLevel(u"Main", WS_VISIBLE, RECT{0, 0, 240, 320});
}

TEST(RunEnd, AnIdleProgramIsClosedAndEnds) {
  RunEnvironment env(nullptr, "3000");
  const HWND main = CreateMainWindow();
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // WM_CLOSE is left unhandled, so the default destroys the window; WM_DESTROY then posts the
    // quit whose code RunMessageLoop returns.
    if (window == main && message == WM_DESTROY) PostQuitMessage(3);
    return std::nullopt;
  };
  EXPECT_EQ(RunMessageLoop(), 3);
  EXPECT_EQ(Messages(WM_CLOSE, main).size(), 1u);
  EXPECT_EQ(GetTickCount(), 0u) << "nothing could come, so nothing was waited for";
}

TEST(RunEnd, ABusyProgramIsClosedAfterLingering) {
  platform_test::TempDir dir;
  platform_test::WriteHostFile(dir / "input", "wait 1000\n");
  RunEnvironment env((dir / "input").c_str(), "250");
  const HWND main = CreateMainWindow();
  // The timer keeps the program from being idle, so the linger time has to run out. It fires at
  // 100, 200 and so on up to 1200, which makes 12 times before the close at 1250.
  SetTimer(main, 1, 100, nullptr);
  DWORD closedAt = 0;
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CLOSE) closedAt = GetTickCount();
    if (window == main && message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  RunMessageLoop();
  EXPECT_EQ(closedAt, 1250u) << "the script's 1000 ms, then TARN_LINGER";
  EXPECT_EQ(Messages(WM_TIMER, main).size(), 12u);
}

void RunIgnoringClose() {
  RunEnvironment env(nullptr, "3000");
  CreateMainWindow();
  CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answering 0 keeps the default from destroying the window, so no WM_DESTROY and no quit
    // follow.
    if (message == WM_CLOSE) return 0;  // "are you sure?" and no
    return std::nullopt;
  };
  RunMessageLoop();
}

TEST(RunEnd, AProgramThatIgnoresWmCloseIsStopped) {
  EXPECT_EXIT(RunIgnoringClose(), ::testing::ExitedWithCode(252),
              "tarn: the program did not end after WM_CLOSE; stopping it");
}

void RunWithTimerIgnoringClose() {
  RunEnvironment env(nullptr, "400");
  const HWND main = CreateMainWindow();
  SetTimer(main, 1, 50, nullptr);
  CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CLOSE) {
      // The expected output has this line directly before the stop message, so the close came at
      // 400 and was not repeated before the stop.
      std::fprintf(stderr, "closed at %u\n", static_cast<unsigned>(GetTickCount()));
      return 0;
    }
    return std::nullopt;
  };
  RunMessageLoop();
}

TEST(RunEnd, ABusyProgramThatIgnoresWmCloseIsStoppedAfterLingeringAgain) {
  EXPECT_EXIT(RunWithTimerIgnoringClose(), ::testing::ExitedWithCode(252),
              "closed at 400\ntarn: the program did not end after WM_CLOSE; stopping it");
}

void RunWithoutWindows() {
  RunEnvironment env(nullptr, "3000");
  const HWND main = CreateMainWindow();
  // With no window, timer or script left, no message could arrive, and waiting would never end.
  DestroyWindow(main);  // and no PostQuitMessage
  RunMessageLoop();
}

TEST(RunEnd, AProgramWaitingWithNoWindowIsStopped) {
  EXPECT_EXIT(RunWithoutWindows(), ::testing::ExitedWithCode(252),
              "tarn: the program waits for messages but has no window left; stopping it");
}

}  // namespace

namespace {

TEST(RunEnd, AWindowThatRepaintsForeverStillLetsTimePass) {
  platform_test::TempDir dir;
  platform_test::WriteHostFile(dir / "input", "wait 50\nclose\n");
  RunEnvironment env((dir / "input").c_str());
  const HWND main = CreateMainWindow();
  CurrentHandler() = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      // A paint is therefore waiting at all times. The clock must still move on, or the script's
      // "close" at 50 ms would never come; the limits below allow two milliseconds more.
      InvalidateRect(window, nullptr, FALSE);  // the next frame at once
      return 0;
    }
    if (window == main && message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  RunMessageLoop();
  EXPECT_EQ(Messages(WM_CLOSE, main).size(), 1u);
  EXPECT_GE(GetTickCount(), 50u);
  EXPECT_LE(GetTickCount(), 52u);
}

}  // namespace
