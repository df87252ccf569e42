// The instruction step's handlers: one for each distinct descriptor of the
// 32-bit half of the DecodeTable (the instructions without a 0x66 prefix,
// with and without 0F), numbered at compile time. The step reaches an
// instruction's code with one jump on its handler's number, and each
// handler is the staged code compiled with its descriptor as a constant, so
// its kind, fetch, op and store cost no jump of their own.
#pragma once

#include <cstdint>

#include "cpu/decode_rows.h"

namespace StepHandlers {

constexpr uint32_t FirstIndex = 0x200;  // the 32-bit half: one-byte opcodes, then 0F
constexpr uint32_t IndexCount = 0x200;
constexpr uint32_t MaxHandlers = 512;

struct HandlerList {
  Descriptor descriptors[MaxHandlers] = {};  // by handler number
  uint16_t handlerOf[IndexCount] = {};       // by DecodeTable index - FirstIndex
  uint32_t count = 0;
};

constexpr bool SameDescriptor(const Descriptor& a, const Descriptor& b) {
  return a.kind == b.kind && a.op == b.op && a.store == b.store && a.arg == b.arg;
}

constexpr HandlerList ListHandlers() {
  HandlerList list;
  for (uint32_t i = 0; i < IndexCount; ++i) {
    const Descriptor& d = DecodeRows::Built.entries[FirstIndex + i];
    uint32_t n = 0;
    while (n < list.count && !SameDescriptor(list.descriptors[n], d)) ++n;
    if (n == list.count) {
      if (list.count == MaxHandlers) throw "more handlers than the step's switch has cases";
      list.descriptors[list.count++] = d;
    }
    list.handlerOf[i] = static_cast<uint16_t>(n);
  }
  return list;
}

inline constexpr HandlerList Handlers = ListHandlers();

constexpr bool EveryIndexHasItsDescriptor() {
  for (uint32_t i = 0; i < IndexCount; ++i)
    if (!SameDescriptor(Handlers.descriptors[Handlers.handlerOf[i]], DecodeRows::Built.entries[FirstIndex + i]))
      return false;
  return true;
}
static_assert(EveryIndexHasItsDescriptor());

// The groups whose members the loop runs itself: the ALU groups 80, 81 and
// 83, the shifts C0, C1 and D0 to D3, FE, FF and the MOV Ev,Iv group C6/C7.
constexpr bool GroupRunsInLoop(uint32_t group) {
  constexpr uint8_t groups[] = {0, 2, 4, 5, 7, 11, 13, 19, 21};
  for (uint8_t g : groups)
    if (g == group) return true;
  return false;
}

// The handlers compiled into the step's loop: the kinds and ops of ordinary
// code and the x87 escapes. The others (strings, far transfers, system and rare
// instructions, prefixes) are called from it: compiling every handler into
// the one loop takes the compiler gigabytes.
constexpr bool RunsInLoop(const Descriptor& d) {
  switch (d.kind) {
    case Kind::ModRm:
    case Kind::PopModRm32:
      if (d.arg >= Fetch::Group) return GroupRunsInLoop(d.op);
      return d.op < Op::System0F00_16 || d.op == Op::None || d.op == Op::FpuEscape;
    case Kind::Jb:
    case Kind::Jd:
    case Kind::Ib:
    case Kind::Id:
    case Kind::Reg8:
    case Kind::Reg32:
    case Kind::Pop32:
    case Kind::AlIb:
    case Kind::EaxId:
    case Kind::Cdq:
    case Kind::Cwde:
    case Kind::Leave32:
    case Kind::Nop: return true;
    default: return false;
  }
}

}  // namespace StepHandlers

// The cases of the step's switch on a handler number, 0 to 511; CASE(n) is
// the code of one. Numbers from Handlers.count up name no handler.
#define TARN_HANDLER_CASES4(CASE, n) CASE(n) CASE(n + 1) CASE(n + 2) CASE(n + 3)
#define TARN_HANDLER_CASES16(CASE, n) \
  TARN_HANDLER_CASES4(CASE, n)        \
  TARN_HANDLER_CASES4(CASE, n + 4) TARN_HANDLER_CASES4(CASE, n + 8) TARN_HANDLER_CASES4(CASE, n + 12)
#define TARN_HANDLER_CASES64(CASE, n) \
  TARN_HANDLER_CASES16(CASE, n)       \
  TARN_HANDLER_CASES16(CASE, n + 16) TARN_HANDLER_CASES16(CASE, n + 32) TARN_HANDLER_CASES16(CASE, n + 48)
#define TARN_HANDLER_CASES256(CASE, n) \
  TARN_HANDLER_CASES64(CASE, n)        \
  TARN_HANDLER_CASES64(CASE, n + 64) TARN_HANDLER_CASES64(CASE, n + 128) TARN_HANDLER_CASES64(CASE, n + 192)
#define TARN_HANDLER_CASES(CASE) TARN_HANDLER_CASES256(CASE, 0) TARN_HANDLER_CASES256(CASE, 256)
