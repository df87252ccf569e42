// Timer events on the frozen virtual clock: when their callbacks run on the
// one thread, in what order, and what the calls refuse.
#include <stdlib.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/event_timers.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

namespace {

class TimeEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TARN_CLOCK_FROZEN", "1", 1);
    RestartVirtualClock();
    Log.clear();
  }
  void TearDown() override { unsetenv("TARN_CLOCK_FROZEN"); }

 public:
  static std::string Log;
  // Each call: " <user as a letter>@<elapsed ms>".
  static void WINAPI Note(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    Log += " " + std::string(1, static_cast<char>(user)) + "@" + std::to_string(VirtualClockElapsed());
  }
};
std::string TimeEvents::Log;

TEST_F(TimeEvents, ALateLookRunsEachMissedPeriodOnceInDueOrder) {
  timeSetEvent(10, 1, TimeEvents::Note, 'P', TIME_PERIODIC);
  timeSetEvent(15, 1, TimeEvents::Note, 'O', TIME_ONESHOT);
  AdvanceVirtualClock(35);  // busy, no wait: nothing runs yet
  EXPECT_EQ(Log, "");
  RunDueTimeEvents();
  // Due at 10, 15, 20 and 30, all run at the look.
  EXPECT_EQ(Log, " P@35 O@35 P@35 P@35");
  uint64_t due = 0;
  ASSERT_TRUE(NextTimeEventDue(due));
  EXPECT_EQ(due, 40u) << "the schedule keeps its times: a period after the last due time";
}

UINT SelfKilling = 0;
int SelfKillingCalls = 0;
void WINAPI KillItself(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  ++SelfKillingCalls;
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR) << "a periodic event is live in its own callback";
}

TEST_F(TimeEvents, APeriodicEventThatKillsItselfInItsCallbackRunsOnce) {
  SelfKilling = timeSetEvent(5, 1, KillItself, 0, TIME_PERIODIC);
  ASSERT_NE(SelfKilling, 0u);
  Sleep(50);
  EXPECT_EQ(SelfKillingCalls, 1);
  uint64_t due = 0;
  EXPECT_FALSE(NextTimeEventDue(due));
}

void WINAPI SleepAndSet(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  TimeEvents::Log += " S@" + std::to_string(VirtualClockElapsed());
  // Windows runs callbacks one after another on one thread: none inside
  // this one, even while it waits past another's due time.
  Sleep(20);
  TimeEvents::Log += " S-end@" + std::to_string(VirtualClockElapsed());
  timeSetEvent(5, 1, TimeEvents::Note, 'N', TIME_ONESHOT);
}

TEST_F(TimeEvents, CallbacksDoNotNestAndAnEventSetInOneRunsAtItsOwnTime) {
  timeSetEvent(10, 1, SleepAndSet, 0, TIME_ONESHOT);
  timeSetEvent(15, 1, TimeEvents::Note, 'L', TIME_ONESHOT);
  Sleep(100);
  EXPECT_EQ(Log, " S@10 S-end@30 L@30 N@35");
  EXPECT_EQ(VirtualClockElapsed(), 100u) << "the wait lasts what it asked for";
}

struct Refusal {
  UINT delay;
  bool callback;
  UINT flags;
  bool refused;
  const char* why;
};

// clang-format off
const Refusal Refusals[] = {
    {0,       true,  TIME_ONESHOT,              true,  "no delay"},
    {1,       true,  TIME_ONESHOT,              false, "the shortest delay"},
    {1000000, true,  TIME_PERIODIC,             false, "the longest delay"},
    {1000001, true,  TIME_ONESHOT,              true,  "longer than the longest"},
    {10,      false, TIME_ONESHOT,              true,  "no callback"},
    {10,      true,  TIME_CALLBACK_EVENT_SET,   true,  "an event to set: there are no event objects"},
    {10,      true,  TIME_CALLBACK_EVENT_PULSE, true,  "an event to pulse"},
    {10,      true,  TIME_PERIODIC | TIME_KILL_SYNCHRONOUS, false, "a kill is always synchronous on one thread"},
};
// clang-format on

TEST_F(TimeEvents, DelaysOutsideTheCapsAndEventsToSignalAreRefused) {
  for (const Refusal& row : Refusals) {
    const MMRESULT id = timeSetEvent(row.delay, 1, row.callback ? TimeEvents::Note : nullptr, 'R', row.flags);
    EXPECT_EQ(id == 0, row.refused) << row.why;
    if (id != 0) {
      EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR) << row.why;
    }
  }
  EXPECT_EQ(timeKillEvent(12345), TIMERR_NOCANDO) << "an id never given";
}

}  // namespace
