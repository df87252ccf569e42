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
constexpr ServiceRow Rows[] = {
    /* 16 PostQuitMessage    */ {16, ServePostQuitMessage, Eax::Unchanged},
    /* 29 PostMessageW       */ {29, ServePostMessage, Eax::Result},
    /* 31 DefWindowProcW     */ {31, ServeDefWindowProc, Eax::Result},
    /* 46 GetMessageW        */ {46, ServeGetMessage, Eax::Result},
    /* 47 TranslateMessage   */ {47, ServeTranslateMessage, Eax::Result},
    /* 48 DispatchMessageW   */ {48, ServeDispatchMessage, Eax::Result},
    /* 54 PeekMessageW       */ {54, ServePeekMessage, Eax::Result},
    /* 55 PeekMessageA       */ {55, ServePeekMessage, Eax::Result},
    /* 60 SendMessageW       */ {60, ServeSendMessage, Eax::Result},
    /* 61 SendMessageA       */ {61, ServeSendMessage, Eax::Result},
    /* 75 GetMessageA        */ {75, ServeGetMessage, Eax::Result},
    /* 76 DispatchMessageA   */ {76, ServeDispatchMessage, Eax::Result},
    /* 80 DefWindowProcA     */ {80, ServeDefWindowProc, Eax::Result},
    /* 81 PostMessageA       */ {81, ServePostMessage, Eax::Result},
};

}  // namespace

std::span<const ServiceRow> MessageServiceRows() { return Rows; }
