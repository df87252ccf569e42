// Services 0x35000 to 0x350FF: what winmm.dll and shell32.dll need the host
// for. A timer event's callback is x86 code, so the host gets a thunk of
// ours, which finds the guest callback by the event's id and runs it in a
// nested run with the five arguments of a TIMECALLBACK.
#include <cstdio>
#include <vector>

#include "bridge/service_rows.h"
#include "cpu/cpu_state.h"
#include "cpu/stack.h"
#include "platform/winapi.h"
#include "run/run_guest.h"

namespace {

struct GuestTimeEvent {
  UINT id;
  uint32_t callback;
  bool periodic;
};

std::vector<GuestTimeEvent> GuestTimeEvents;

GuestTimeEvent* FindGuestTimeEvent(UINT id) {
  for (GuestTimeEvent& event : GuestTimeEvents)
    if (event.id == id) return &event;
  return nullptr;
}

void ForgetGuestTimeEvent(UINT id) {
  for (auto it = GuestTimeEvents.begin(); it != GuestTimeEvents.end(); ++it) {
    if (it->id == id) {
      GuestTimeEvents.erase(it);
      return;
    }
  }
}

void WINAPI GuestTimeEventThunk(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

uint32_t TimeEventSentinel() { return GuestAddress(reinterpret_cast<const void*>(&GuestTimeEventThunk)); }

void WINAPI GuestTimeEventThunk(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2) {
  const GuestTimeEvent* event = FindGuestTimeEvent(id);
  if (event == nullptr) return;
  const uint32_t callback = event->callback;
  // A one-shot event is gone once it fired; its id may be given again.
  if (!event->periodic) ForgetGuestTimeEvent(id);
  CpuState cpu{};
  if (!StartProcedureContext(cpu)) {
    std::fprintf(stderr, "tarn: no memory for a guest procedure's stack: timer event %u, callback 0x%08X not run\n", id,
                 callback);
    return;
  }
  CallToSentinel(cpu, callback, TimeEventSentinel(), {id, message, user, reserved1, reserved2});
  ReleaseCpuMemory(cpu);
}

uint32_t ServeTimeSetEvent(CpuState& cpu) {
  const uint32_t callback = Arg(cpu, 3);
  const UINT flags = Arg(cpu, 5);
  const MMRESULT id =
      timeSetEvent(Arg(cpu, 1), Arg(cpu, 2), callback != 0 ? GuestTimeEventThunk : nullptr, Arg(cpu, 4), flags);
  if (id != 0) GuestTimeEvents.push_back({id, callback, (flags & TIME_PERIODIC) != 0});
  return id;
}

uint32_t ServeTimeKillEvent(CpuState& cpu) {
  const MMRESULT result = timeKillEvent(Arg(cpu, 1));
  if (result == TIMERR_NOERROR) ForgetGuestTimeEvent(Arg(cpu, 1));
  return result;
}

uint32_t ServeShellExecute(CpuState& cpu) {
  return FromHost(ShellExecuteW(ArgHandle(cpu, 1), ArgPointer<const WCHAR>(cpu, 2), ArgPointer<const WCHAR>(cpu, 3),
                                ArgPointer<const WCHAR>(cpu, 4), ArgPointer<const WCHAR>(cpu, 5),
                                static_cast<int>(Arg(cpu, 6))));
}

uint32_t ServeFolderPath(CpuState& cpu) {
  return FromHost(SHGetFolderPathW(ArgHandle(cpu, 1), static_cast<int>(Arg(cpu, 2)), ArgHandle(cpu, 3), Arg(cpu, 4),
                                   ArgPointer<WCHAR>(cpu, 5)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::timeSetEvent, ServeTimeSetEvent, Eax::Result},
    {Service::timeKillEvent, ServeTimeKillEvent, Eax::Result},
    {Service::ShellExecuteW, ServeShellExecute, Eax::Result},
    {Service::SHGetFolderPathW, ServeFolderPath, Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& ShellServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(ShellServiceNumbers, {Rows});
  return index;
}

void ShellServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(ShellServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
