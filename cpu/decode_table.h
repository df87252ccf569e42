// The read-only descriptors that drive decoding: one per opcode and operand
// size, and one per group member.
#pragma once

#include <cstdint>

struct Descriptor {
  uint8_t kind;   // kind-stage handler
  uint8_t op;     // operation; for string kinds the sub-operation
  uint8_t store;  // store-stage code; for D8..DF the escape number
  uint8_t arg;    // fetch code (kinds 2-4) or a register/segment/vector number
};
static_assert(sizeof(Descriptor) == 4);

// Index: opcode | 0x100 after 0F | 0x200 for 32-bit operand size.
extern const Descriptor DecodeTable[1024];
// Index: group * 8 + ModRM.reg.
extern const Descriptor GroupTable[128];
