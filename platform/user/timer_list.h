// The timers, due on the virtual clock. Internal to platform/.
#pragma once

#include <cstdint>

#include "platform/winapi.h"

// The earliest due timer that the filter takes, as a WM_TIMER message
// (lParam the timer procedure); with `remove` it becomes due again an
// interval from now.
bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG& message);
// When the next timer that the filter takes is due (virtual elapsed ms).
bool NextTimerDue(HWND filter, UINT first, UINT last, uint64_t& due);
void KillWindowTimers(HWND window);
// Whether a live timer of (window, id) has this procedure.
bool IsLiveTimerProc(HWND window, UINT_PTR id, TIMERPROC proc);
