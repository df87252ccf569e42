// The multimedia timer events, due on the virtual clock. Internal to
// platform/: the message loop and Sleep are where they fire.
#pragma once

#include <cstdint>

// Runs the callback of every event due by now, earliest first (ties in order
// of creation); a periodic event falls due again a period after the time it
// was due, so a late look runs each missed period once. Nothing while a
// callback runs: callbacks do not nest, as on Windows' one timer thread.
void RunDueTimeEvents();

// When the next event is due (virtual elapsed ms); false when none is live.
bool NextTimeEventDue(uint64_t& due);

// A wait of `milliseconds` on the virtual clock that runs the events falling
// due during it, each at its own time.
void WaitRunningTimeEvents(uint32_t milliseconds);
