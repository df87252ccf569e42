#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "temp_dir.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

TEST(MessageWait, NothingToWaitForTimesOutOnTheFrozenClock) {
  RunEnvironment env;
  RegisterRecordingClass(u"Waiting");
  CreateTopLevel(u"Waiting", 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(WaitForQueuedInput(QS_ALLINPUT, 250));
  EXPECT_EQ(GetTickCount() - start, 250u) << "the clock jumps to the timeout";
  EXPECT_FALSE(WaitForQueuedInput(QS_ALLINPUT, 0));
  EXPECT_EQ(GetTickCount() - start, 251u) << "a look that finds nothing takes a millisecond, as PeekMessageW's";
}

TEST(MessageWait, QueuedInputOfAKindAskedForEndsTheWaitAndStaysQueued) {
  RunEnvironment env;
  RegisterRecordingClass(u"Waiting");
  const HWND window = CreateTopLevel(u"Waiting", 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 0, 0));
  const DWORD start = GetTickCount();
  EXPECT_FALSE(WaitForQueuedInput(QS_KEY | QS_MOUSEBUTTON, 100)) << "a posted message is no key or button";
  EXPECT_EQ(GetTickCount() - start, 100u);
  EXPECT_TRUE(WaitForQueuedInput(QS_POSTMESSAGE, INFINITE));
  EXPECT_EQ(GetTickCount() - start, 100u) << "already there: no time passes";
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 1u) << "the wait took nothing";
}

TEST(MessageWait, ATimerWakesOnlyAWaitThatAsksForTimers) {
  RunEnvironment env;
  RegisterRecordingClass(u"Waiting");
  const HWND window = CreateTopLevel(u"Waiting", 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  const DWORD start = GetTickCount();
  SetTimer(window, 1, 40, nullptr);
  EXPECT_FALSE(WaitForQueuedInput(QS_KEY, 30));
  EXPECT_TRUE(WaitForQueuedInput(QS_TIMER, INFINITE));
  EXPECT_EQ(GetTickCount() - start, 40u) << "the clock jumps to the timer";
}

TEST(MessageWait, TheScriptsInputArrivesAtItsTime) {
  test_support::TempDir dir{"tarn-message-wait"};
  std::ofstream(dir / "keys.script") << "wait 300\nkey A\n";
  const std::string script = dir / "keys.script";
  RunEnvironment env(script.c_str());
  RegisterRecordingClass(u"Waiting");
  CreateTopLevel(u"Waiting");  // shown, so that it has the focus the keys go to
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_FALSE(WaitForQueuedInput(QS_KEY, 100));
  EXPECT_TRUE(WaitForQueuedInput(QS_KEY, INFINITE));
  EXPECT_EQ(GetTickCount(), 300u) << "300 ms after the first look for messages began the script";
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
}

TEST(MessageWait, AWaitThatNothingCanEndGetsTheRunsClose) {
  RunEnvironment env(nullptr, "200");
  RegisterRecordingClass(u"Waiting");
  const HWND window = CreateTopLevel(u"Waiting", 0);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_TRUE(WaitForQueuedInput(QS_ALLINPUT, INFINITE));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CLOSE);
  EXPECT_EQ(message.hwnd, window);
}

}  // namespace
