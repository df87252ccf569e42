// SetTimer and KillTimer over a list of timers due on the virtual clock.
#include "platform/user/timer_list.h"

#include <vector>

#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_tree.h"

namespace {

// Windows' USER_TIMER_MINIMUM: a timer of 0 would otherwise be due forever
// and the virtual clock would never move.
constexpr UINT ShortestInterval = 10;

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  uint64_t due;  // virtual elapsed ms
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;  // in order of creation, which breaks ties
  return timers;
}

bool FilterTakes(const Timer& timer, HWND filter, UINT first, UINT last) {
  if (!InMessageRange(WM_TIMER, first, last)) return false;
  if (filter == nullptr) return true;
  if (IsThreadOnlyFilter(filter)) return timer.window == nullptr;
  return timer.window == filter || IsChild(filter, timer.window);
}

// The index of the earliest timer the filter takes, or -1.
int EarliestTimer(HWND filter, UINT first, UINT last) {
  const std::vector<Timer>& timers = Timers();
  int earliest = -1;
  for (size_t i = 0; i < timers.size(); ++i) {
    if (!FilterTakes(timers[i], filter, first, last)) continue;
    if (earliest < 0 || timers[i].due < timers[static_cast<size_t>(earliest)].due) earliest = static_cast<int>(i);
  }
  return earliest;
}

Timer* FindTimer(HWND window, UINT_PTR id) {
  for (Timer& timer : Timers()) {
    if (timer.window == window && timer.id == id) return &timer;
  }
  return nullptr;
}

UINT_PTR FreeWindowlessId() {
  static UINT_PTR next = 1;
  for (;;) {
    const UINT_PTR id = next;
    next = next == 0x7FFFFFFF ? 1 : next + 1;
    if (FindTimer(nullptr, id) == nullptr) return id;
  }
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  if (window != nullptr && LookUpWindowOrFail(window) == nullptr) return 0;
  const UINT interval = elapse < ShortestInterval ? ShortestInterval : elapse;
  const uint64_t due = VirtualClockElapsed() + interval;
  if (window == nullptr && FindTimer(nullptr, id) == nullptr) id = FreeWindowlessId();
  if (Timer* existing = FindTimer(window, id)) {
    *existing = Timer{window, id, interval, timerProc, due};
  } else {
    Timers().push_back(Timer{window, id, interval, timerProc, due});
  }
  return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::vector<Timer>& timers = Timers();
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->window == window && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG& message) {
  const int index = EarliestTimer(filter, first, last);
  if (index < 0) return false;
  Timer& timer = Timers()[static_cast<size_t>(index)];
  const uint64_t now = VirtualClockElapsed();
  if (timer.due > now) return false;
  message = MSG{timer.window,   WM_TIMER,   timer.id, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(timer.proc)),
                GetTickCount(), POINT{0, 0}};
  GetCursorPos(&message.pt);
  // Late timers do not pile up: one message, then a whole interval.
  if (remove) timer.due = now + timer.interval;
  return true;
}

bool NextTimerDue(HWND filter, UINT first, UINT last, uint64_t& due) {
  const int index = EarliestTimer(filter, first, last);
  if (index < 0) return false;
  due = Timers()[static_cast<size_t>(index)].due;
  return true;
}

void KillWindowTimers(HWND window) {
  std::vector<Timer>& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    it = it->window == window ? timers.erase(it) : it + 1;
  }
}

bool IsLiveTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) {
  const Timer* timer = FindTimer(window, id);
  return timer != nullptr && timer->proc == proc;
}
