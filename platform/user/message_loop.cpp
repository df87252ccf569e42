// GetMessageW, PeekMessageW and DispatchMessageW: the order in which
// messages are taken, and the wait on the virtual clock.
#include <cstdint>

#include "platform/device/live_window.h"
#include "platform/kernel/event_timers.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_live.h"
#include "platform/user/message_queue.h"
#include "platform/user/message_script.h"
#include "platform/user/timer_list.h"
#include "platform/user/window_tree.h"

namespace {

MSG MessageOfNow(HWND window, UINT kind, WPARAM wParam) {
  MSG message{window, kind, wParam, 0, GetTickCount(), POINT{0, 0}};
  GetCursorPos(&message.pt);
  return message;
}

// A window that invalidates itself whenever it paints is never idle, so the
// clock would stand still for good under TARN_CLOCK_FROZEN: the script's
// waits would never end. Painting the same window again at the same instant
// therefore takes a millisecond, as a polling look does.
void NoteRepaint(HWND window) {
  static HWND lastWindow = nullptr;
  static uint64_t lastTime = UINT64_MAX;
  if (window == lastWindow && VirtualClockElapsed() == lastTime) AdvanceVirtualClock(1);
  lastWindow = window;
  lastTime = VirtualClockElapsed();
}

// One look at everything that may be waiting, in Windows' order.
bool LookOnce(MSG& message, HWND filter, UINT first, UINT last, bool remove) {
  BeforeLooking();
  MessageQueue& queue = TheMessageQueue();
  for (;;) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
      if (!MatchesFilter(*it, filter, first, last)) continue;
      message = *it;
      if (remove) queue.posted.erase(it);
      return true;
    }
    // Script input waits behind everything posted, so that each event is
    // resolved against the windows as the earlier ones left them.
    if (!queue.posted.empty() || !DeliverScriptStep()) break;
  }
  if (queue.quitPosted && InMessageRange(WM_QUIT, first, last)) {
    message = MessageOfNow(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode));
    if (remove) queue.quitPosted = false;
    return true;
  }
  if (!IsThreadOnlyFilter(filter) && InMessageRange(WM_PAINT, first, last)) {
    if (HWND window = NextWindowToPaint(filter)) {
      NoteRepaint(window);
      message = MessageOfNow(window, WM_PAINT, 0);
      return true;
    }
  }
  return TakeDueTimer(filter, first, last, remove, message);
}

bool IsBadFilter(HWND filter) {
  if (filter == nullptr || IsThreadOnlyFilter(filter)) return false;
  return LookUpWindowOrFail(filter) == nullptr;
}

}  // namespace

BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (IsBadFilter(window)) return -1;
  for (;;) {
    if (LookOnce(*message, window, first, last, true)) return message->message == WM_QUIT ? FALSE : TRUE;
    // Nothing now: the clock moves on to whatever comes next.
    uint64_t due = 0;
    IdleUntil(NextTimerDue(window, first, last, due) ? due : UINT64_MAX);
  }
}

void BeforeLooking() {
  RunDueTimeEvents();
  // A live run ends when its user closes it; a headless one by its script.
  if (LiveDisplay()) {
    PumpLiveInput();
  } else {
    CheckRunEnd();
  }
}

void IdleUntil(uint64_t next) {
  const uint64_t now = VirtualClockElapsed();
  uint64_t due = 0;
  if (NextTimeEventDue(due) && due < next) next = due;
  if (ScriptWakeTime(due) && due < next) next = due;
  if (LiveDisplay()) {
    // Input can always come while a window is there to take it.
    if (next == UINT64_MAX && MainTopLevelWindow() == nullptr) RunEndIdle();
    WaitForLiveInput(next);
    return;
  }
  if (next == UINT64_MAX) {
    // Nothing can ever come: the run end does not wait for its deadline.
    RunEndIdle();
    return;
  }
  if (RunEndDeadline(due) && due < next) next = due;
  const uint64_t step = next > now ? next - now : 1;
  AdvanceVirtualClock(step > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<uint32_t>(step));
}

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (IsBadFilter(window)) return FALSE;
  if (LookOnce(*message, window, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
  if (!LiveDisplay()) AdvanceVirtualClock(1);  // a live clock runs by itself
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (message == nullptr) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a procedure that a live timer has is called: a posted WM_TIMER
    // must not make the platform jump to any address it names.
    const TIMERPROC proc = reinterpret_cast<TIMERPROC>(static_cast<uintptr_t>(message->lParam));
    if (IsLiveTimerProc(message->hwnd, message->wParam, proc)) {
      // The time the timer fired, as Windows gives it: on a slow host the
      // dispatch may come well after.
      proc(message->hwnd, WM_TIMER, message->wParam, message->time);
    }
    return 0;
  }
  if (message->hwnd == nullptr) return 0;
  Window* record = LookUpWindowOrFail(message->hwnd);
  if (record == nullptr) return 0;
  if (message->message != WM_PAINT)
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
  record->beganPaint = false;
  const LRESULT result = SendMessageW(message->hwnd, WM_PAINT, message->wParam, message->lParam);
  record = LookUpWindow(message->hwnd);
  if (record != nullptr && !record->beganPaint) {
    record->hasUpdate = false;
    record->erase = false;
  }
  return result;
}
