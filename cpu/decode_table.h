// The read-only descriptors that drive decoding: one per opcode and operand
// size, and one per group member.
#pragma once

#include <cstdint>

#include "cpu/decode_codes.h"

struct alignas(4) Descriptor {  // aligned, so that a descriptor is one load on every host
  uint8_t kind;   // kind-stage handler (Kind)
  uint8_t op;     // operation (Op); for String the StringOp, for Group* fetches the group number
  uint8_t store;  // store-stage code (Store); for D8..DF the escape number
  uint8_t arg;    // fetch code (Fetch, ModRM kinds) or a register/segment/vector number
};
static_assert(sizeof(Descriptor) == 4);

// The bytes of a descriptor as the codes they hold, where a caller wants the
// code's type (for its name, say); the step reads the bytes themselves.
constexpr Kind::Code KindOf(const Descriptor& d) { return static_cast<Kind::Code>(d.kind); }
constexpr Op::Code OpOf(const Descriptor& d) { return static_cast<Op::Code>(d.op); }
constexpr Store::Code StoreOf(const Descriptor& d) { return static_cast<Store::Code>(d.store); }
constexpr Fetch::Code FetchOf(const Descriptor& d) { return static_cast<Fetch::Code>(d.arg); }

// A group member: kind 0, then its op, store and fetch code.
constexpr Descriptor GroupEntry(Op::Code op, Store::Code store, Fetch::Code fetch) {
  return Descriptor{Kind::Undefined, op, store, fetch};
}

// Index: opcode | 0x100 after 0F | 0x200 for 32-bit operand size.
extern const Descriptor DecodeTable[1024];
constexpr uint32_t GroupCount = 31;
// The GroupTable (index: group * 8 + ModRM.reg) is in cpu/group_table.h.
