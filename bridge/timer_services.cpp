// Timers. A guest timer procedure is x86 code, so the host gets a thunk of
// ours instead, which finds the guest procedure by (window, id) and runs it
// in a nested run with the window procedure's frame.
#include <vector>

#include "bridge/window_bridge.h"
#include "bridge/window_rows.h"

namespace {

struct GuestTimer {
  HWND window;
  UINT_PTR id;
  uint32_t proc;
};

std::vector<GuestTimer> GuestTimers;

GuestTimer* FindGuestTimer(HWND window, UINT_PTR id) {
  for (GuestTimer& timer : GuestTimers)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

void ForgetGuestTimer(HWND window, UINT_PTR id) {
  for (auto it = GuestTimers.begin(); it != GuestTimers.end(); ++it) {
    if (it->window == window && it->id == id) {
      GuestTimers.erase(it);
      return;
    }
  }
}

void WINAPI GuestTimerThunk(HWND window, UINT message, UINT_PTR id, DWORD time) {
  const GuestTimer* timer = FindGuestTimer(window, id);
  if (timer == nullptr) return;
  bool ran = false;
  RunGuestProcedure(timer->proc, GuestAddress(window), message, id, time, ran);
}

uint32_t ServeSetTimer(CpuState& cpu) {
  HWND window = ArgHandle(cpu, 1);
  const UINT_PTR id = Arg(cpu, 2);
  const uint32_t proc = Arg(cpu, 4);
  const UINT_PTR result = SetTimer(window, id, Arg(cpu, 3), proc != 0 ? GuestTimerThunk : nullptr);
  if (result == 0) return 0;
  // A window's timer keeps the caller's id; a windowless one is known by the result.
  const UINT_PTR key = window != nullptr ? id : result;
  if (proc == 0) {
    ForgetGuestTimer(window, key);
  } else if (GuestTimer* timer = FindGuestTimer(window, key)) {
    timer->proc = proc;
  } else {
    GuestTimers.push_back({window, key, proc});
  }
  return result;
}

uint32_t ServeKillTimer(CpuState& cpu) {
  HWND window = ArgHandle(cpu, 1);
  const BOOL killed = KillTimer(window, Arg(cpu, 2));
  if (killed) ForgetGuestTimer(window, Arg(cpu, 2));
  return FromHost(killed);
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::SetTimer, ServeSetTimer, Eax::Result},
    {Service::KillTimer, ServeKillTimer, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> TimerServiceRows() { return Rows; }
