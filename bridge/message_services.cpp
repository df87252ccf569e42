// Getting, peeking, posting, sending and dispatching messages. A message for
// a window of a guest class runs its guest procedure before the call returns.
#include "bridge/window_rows.h"

namespace {

uint32_t ServePostQuitMessage(CpuState& cpu) {
  PostQuitMessage(SignedArg(cpu, 1));
  return 0;
}

uint32_t ServePostMessage(CpuState& cpu) {
  return FromHost(PostMessageW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), SignedArg(cpu, 4)));
}

uint32_t ServeDefWindowProc(CpuState& cpu) {
  return FromHost(DefWindowProcW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), SignedArg(cpu, 4)));
}

uint32_t ServeGetMessage(CpuState& cpu) {
  return FromHost(GetMessageW(ArgPointer<MSG>(cpu, 1), ArgHandle(cpu, 2), Arg(cpu, 3), Arg(cpu, 4)));
}

uint32_t ServeTranslateMessage(CpuState& cpu) { return FromHost(TranslateMessage(ArgPointer<const MSG>(cpu, 1))); }

uint32_t ServeDispatchMessage(CpuState& cpu) { return FromHost(DispatchMessageW(ArgPointer<const MSG>(cpu, 1))); }

uint32_t ServePeekMessage(CpuState& cpu) {
  return FromHost(PeekMessageW(ArgPointer<MSG>(cpu, 1), ArgHandle(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), Arg(cpu, 5)));
}

uint32_t ServeSendMessage(CpuState& cpu) {
  return FromHost(SendMessageW(ArgHandle(cpu, 1), Arg(cpu, 2), Arg(cpu, 3), SignedArg(cpu, 4)));
}

// The 8-bit numbers make the same wide calls: no text is converted.
// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::PostQuitMessage, ServePostQuitMessage, Eax::Unchanged},
    {Service::PostMessageW, ServePostMessage, Eax::Result},
    {Service::DefWindowProcW, ServeDefWindowProc, Eax::Result},
    {Service::GetMessageW, ServeGetMessage, Eax::Result},
    {Service::TranslateMessage, ServeTranslateMessage, Eax::Result},
    {Service::DispatchMessageW, ServeDispatchMessage, Eax::Result},
    {Service::PeekMessageW, ServePeekMessage, Eax::Result},
    {Service::Unexported55, ServePeekMessage, Eax::Result},
    {Service::SendMessageW, ServeSendMessage, Eax::Result},
    {Service::Unexported61, ServeSendMessage, Eax::Result},
    {Service::Unexported75, ServeGetMessage, Eax::Result},
    {Service::Unexported76, ServeDispatchMessage, Eax::Result},
    {Service::Unexported80, ServeDefWindowProc, Eax::Result},
    {Service::PostMessageA, ServePostMessage, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> MessageServiceRows() { return Rows; }
