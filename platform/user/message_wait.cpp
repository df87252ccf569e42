// The wait of MsgWaitForMultipleObjects: until input of the kinds asked for
// is queued, or the time is up, on the virtual clock. It looks at what is
// waiting as GetMessageW does (posted messages, then the script's next
// step, the quit flag, paints, timers) but takes nothing.
#include <cstdint>

#include "platform/device/live_window.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_live.h"
#include "platform/user/message_queue.h"
#include "platform/user/message_script.h"
#include "platform/user/timer_list.h"
#include "platform/user/window_tree.h"

namespace {

constexpr UINT WM_HOTKEY = 0x0312;

// The queue status bit a posted message sets.
DWORD StatusOf(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  if (message == WM_HOTKEY) return QS_HOTKEY;
  return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

bool InputQueued(DWORD wakeMask) {
  BeforeLooking();
  MessageQueue& queue = TheMessageQueue();
  for (;;) {
    for (const MSG& message : queue.posted)
      if ((StatusOf(message.message) & wakeMask) != 0) return true;
    // The script's next input comes only behind what is posted, as for GetMessageW.
    if (!queue.posted.empty() || !DeliverScriptStep()) break;
  }
  if (queue.quitPosted && (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0) return true;
  if ((wakeMask & QS_PAINT) != 0 && NextWindowToPaint(nullptr) != nullptr) return true;
  MSG timer;
  return (wakeMask & QS_TIMER) != 0 && TakeDueTimer(nullptr, 0, 0, false, timer);
}

}  // namespace

BOOL WaitForQueuedInput(DWORD wakeMask, DWORD milliseconds) {
  const bool forever = milliseconds == INFINITE;
  const uint64_t deadline = VirtualClockElapsed() + milliseconds;
  for (;;) {
    if (InputQueued(wakeMask)) return TRUE;
    const uint64_t now = VirtualClockElapsed();
    if (!forever && now >= deadline) {
      // A look that finds nothing takes a millisecond, as PeekMessageW's
      // does, so that a loop polling with no timeout moves a frozen clock.
      if (milliseconds == 0 && !LiveDisplay()) AdvanceVirtualClock(1);
      return FALSE;
    }
    uint64_t next = forever ? UINT64_MAX : deadline;
    uint64_t due = 0;
    if ((wakeMask & QS_TIMER) != 0 && NextTimerDue(nullptr, 0, 0, due) && due < next) next = due;
    IdleUntil(next);
  }
}
