/*
 * Checks timers against a virtual clock that starts at 0 and moves only when the program waits,
 * peeks or calls AdvanceVirtualClock, so due times can be compared exactly. GetMessageW moves the
 * clock to the next due timer and returns its WM_TIMER; DispatchMessageW then calls the timer's
 * procedure or, without one, the window's. Procedures are plain functions and cannot capture, so
 * they leave their results in function-local statics.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/user/test_windows_fixture.h"

namespace {

using namespace windows_test;

std::vector<std::string>& Fired() {
  static std::vector<std::string> fired;
  return fired;
}

// Expects a null window, as its timer is set without one. The time equals the clock only because
// the test dispatches each message as soon as it gets it.
void WINAPI NoteTimerProc(HWND window, UINT message, UINT_PTR, DWORD time) {
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(time, GetTickCount());
  Fired().push_back("P@" + std::to_string(time));
}

TEST(Timers, FireInOrderOfDueTimeOnTheFrozenClock) {
  RunEnvironment env;
  RegisterRecordingClass(u"Timed");
  const HWND window = CreateTopLevel(u"Timed", 0);
  ASSERT_EQ(GetTickCount(), 0u);
  ASSERT_EQ(SetTimer(window, 'A', 30, nullptr), static_cast<UINT_PTR>('A'));
  ASSERT_EQ(SetTimer(window, 'B', 50, nullptr), static_cast<UINT_PTR>('B'));
  // Without a window the given id is ignored and SetTimer chooses one, which must be kept for
  // KillTimer.
  const UINT_PTR procTimer = SetTimer(nullptr, 0, 40, NoteTimerProc);
  ASSERT_NE(procTimer, 0u);
  CurrentHandler() = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER)
      Fired().push_back(std::string(1, static_cast<char>(wParam)) + "@" + std::to_string(GetTickCount()));
    return std::nullopt;
  };
  MSG message;
  // The clock alone cannot end the loop: it reads 150 as soon as A@150 is fetched, with B@150
  // still to come. The count of 11 is five of A, three of P and three of B.
  while (GetTickCount() < 150 || Fired().size() < 11) {
    ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    DispatchMessageW(&message);
  }
  // At 120 and 150 two are due at once: the one set first goes first.
  const std::vector<std::string> expected = {"A@30",  "P@40",  "B@50",  "A@60",  "P@80", "A@90",
                                             "B@100", "A@120", "P@120", "A@150", "B@150"};
  EXPECT_EQ(Fired(), expected);
  EXPECT_TRUE(KillTimer(window, 'A'));
  EXPECT_TRUE(KillTimer(window, 'B'));
  EXPECT_TRUE(KillTimer(nullptr, procTimer));
  EXPECT_FALSE(KillTimer(nullptr, procTimer));
}

DWORD& SeenTimerTime() {
  static DWORD time = 0;
  return time;
}

void WINAPI RecordTimerTime(HWND, UINT, UINT_PTR, DWORD time) { SeenTimerTime() = time; }

TEST(Timers, AProcedureGetsTheTimeOfItsMessageNotOfItsDispatch) {
  RunEnvironment env;
  const UINT_PTR id = SetTimer(nullptr, 0, 40, RecordTimerTime);
  MSG message;
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  ASSERT_EQ(message.time, 40u);
  // The clock now reads 47, but the procedure must still be given 40, the time stored in the
  // message.
  AdvanceVirtualClock(7);  // the dispatch comes later, as on a slow host
  DispatchMessageW(&message);
  EXPECT_EQ(SeenTimerTime(), 40u);
  KillTimer(nullptr, id);
}

TEST(Timers, ReplacingKillingAndTheShortestInterval) {
  RunEnvironment env;
  RegisterRecordingClass(u"Replaced");
  const HWND window = CreateTopLevel(u"Replaced", 0);
  SetTimer(window, 1, 1000, nullptr);
  SetTimer(window, 2, 0, nullptr);  // taken as 10 ms
  AdvanceVirtualClock(5);
  SetTimer(window, 1, 20, nullptr);  // the same id again: restarted with the new interval
  MSG message;
  std::vector<std::pair<WPARAM, DWORD>> fired;
  // Timer 2 fires every 10 ms from 0. Timer 1 was set again at 5 with 20 ms, so it comes at 25,
  // between the second and third of these.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(GetMessageW(&message, window, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    fired.emplace_back(message.wParam, GetTickCount());
  }
  const std::vector<std::pair<WPARAM, DWORD>> expected = {{2, 10}, {2, 20}, {1, 25}, {2, 30}};
  EXPECT_EQ(fired, expected);
  EXPECT_TRUE(KillTimer(window, 2));
  // With timer 2 gone, the next message is timer 1 again, at 25 + 20 = 45.
  ASSERT_EQ(GetMessageW(&message, window, 0, 0), TRUE);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(GetTickCount(), 45u);
  EXPECT_FALSE(KillTimer(window, 3));
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x60), 1, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Timers, PeekingCountsAsAMillisecondOfWaiting) {
  RunEnvironment env;
  const UINT_PTR id = SetTimer(nullptr, 0, 25, nullptr);
  MSG message;
  int looks = 0;
  while (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ++looks;
  // Each peek that finds nothing moves the clock by 1 ms, so 25 fail and the next one gets the
  // timer. Without this, a program that only peeks would hold the clock still forever.
  EXPECT_EQ(looks, 25);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_EQ(message.wParam, id);
  KillTimer(nullptr, id);
}

}  // namespace
