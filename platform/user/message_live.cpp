// The live window's events as the handheld's input.
#include "platform/user/message_live.h"

#include "platform/device/live_window.h"
#include "platform/kernel/virtual_clock.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_tree.h"

namespace {

void Deliver(const LiveEvent& event) {
  const POINT at{event.x, event.y};
  switch (event.kind) {
    case LiveEventKind::StylusDown: DeliverStylus(WM_LBUTTONDOWN, at); break;
    case LiveEventKind::StylusMove: DeliverStylus(WM_MOUSEMOVE, at); break;
    case LiveEventKind::StylusUp: DeliverStylus(WM_LBUTTONUP, at); break;
    case LiveEventKind::KeyDown: DeliverKey(event.key, true); break;
    case LiveEventKind::KeyUp: DeliverKey(event.key, false); break;
    case LiveEventKind::Close:
      // The window's close box is the program's: it decides, as on Windows.
      if (const HWND main = MainTopLevelWindow()) PostToQueue(main, WM_CLOSE, 0, 0);
      break;
  }
}

}  // namespace

void PumpLiveInput() {
  LiveEvent event{};
  while (NextLiveEvent(event, 0)) Deliver(event);
}

void WaitForLiveInput(uint64_t due) {
  int timeout = -1;
  if (due != UINT64_MAX) {
    const uint64_t now = VirtualClockElapsed();
    if (due <= now) return;
    timeout = due - now > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(due - now);
  }
  LiveEvent event{};
  if (NextLiveEvent(event, timeout)) Deliver(event);
  PumpLiveInput();
}
