// timeSetEvent and timeKillEvent over a list of events due on the virtual
// clock. There is one thread, so an event's callback runs at the next wait
// or look for messages at or after its due time instead of on a thread of
// its own.
#include "platform/kernel/event_timers.h"

#include <vector>

#include "platform/kernel/virtual_clock.h"
#include "platform/winapi.h"

namespace {

struct TimeEvent {
  UINT id;
  UINT delay;
  bool periodic;
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  uint64_t due;  // virtual elapsed ms
};

std::vector<TimeEvent>& Events() {
  static std::vector<TimeEvent> events;  // in order of creation, which breaks ties
  return events;
}

bool RunningCallback = false;

TimeEvent* FindEvent(UINT id) {
  for (TimeEvent& event : Events())
    if (event.id == id) return &event;
  return nullptr;
}

UINT FreeId() {
  static UINT next = 1;
  for (;;) {
    const UINT id = next;
    next = next == 0xFFFFFFFF ? 1 : next + 1;
    if (FindEvent(id) == nullptr) return id;
  }
}

// The index of the earliest event due by `now`, or -1.
int EarliestDue(uint64_t now) {
  const std::vector<TimeEvent>& events = Events();
  int earliest = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].due > now) continue;
    if (earliest < 0 || events[i].due < events[static_cast<size_t>(earliest)].due) earliest = static_cast<int>(i);
  }
  return earliest;
}

}  // namespace

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (delay < TimeEventShortestDelay || delay > TimeEventLongestDelay || callback == nullptr) return 0;
  // No event objects to set or pulse.
  if ((flags & (TIME_CALLBACK_EVENT_SET | TIME_CALLBACK_EVENT_PULSE)) != 0) return 0;
  const UINT id = FreeId();
  Events().push_back(TimeEvent{id, delay, (flags & TIME_PERIODIC) != 0, callback, user, VirtualClockElapsed() + delay});
  return id;
}

MMRESULT timeKillEvent(UINT timerId) {
  std::vector<TimeEvent>& events = Events();
  for (auto it = events.begin(); it != events.end(); ++it) {
    if (it->id == timerId) {
      events.erase(it);
      return TIMERR_NOERROR;
    }
  }
  return TIMERR_NOCANDO;
}

void RunDueTimeEvents() {
  if (RunningCallback) return;
  // Only what is due now: a callback slower than its period cannot keep
  // this loop going for ever.
  const uint64_t now = VirtualClockElapsed();
  for (int index = EarliestDue(now); index >= 0; index = EarliestDue(now)) {
    TimeEvent& event = Events()[static_cast<size_t>(index)];
    const TimeEvent fired = event;
    // The record goes before the call: the callback may kill or set events.
    if (event.periodic) {
      event.due += event.delay;
    } else {
      Events().erase(Events().begin() + index);
    }
    RunningCallback = true;
    fired.callback(fired.id, 0, fired.user, 0, 0);
    RunningCallback = false;
  }
}

bool NextTimeEventDue(uint64_t& due) {
  const std::vector<TimeEvent>& events = Events();
  if (events.empty()) return false;
  due = events.front().due;
  for (const TimeEvent& event : events)
    if (event.due < due) due = event.due;
  return true;
}

void WaitRunningTimeEvents(uint32_t milliseconds) {
  const uint64_t end = VirtualClockElapsed() + milliseconds;
  RunDueTimeEvents();
  uint64_t due = 0;
  // A wait inside a callback only lets its time pass.
  while (!RunningCallback && NextTimeEventDue(due) && due <= end) {
    const uint64_t now = VirtualClockElapsed();
    if (due > now) AdvanceVirtualClock(static_cast<uint32_t>(due - now));
    RunDueTimeEvents();
  }
  const uint64_t now = VirtualClockElapsed();
  if (end > now) AdvanceVirtualClock(static_cast<uint32_t>(end - now));
}
