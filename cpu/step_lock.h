// Looking at an instruction's bytes without executing it: whether a LOCK
// prefix may stand before it, and how many bytes a report of an invalid
// instruction shows. Neither is on the hot path: LOCK is rare, and a report
// ends the guest.
#pragma once

#include <cstdint>

#include "cpu/decode_table.h"
#include "cpu/group_table.h"
#include "memory/guest_memory.h"

// The longest instruction the processor decodes; a longer run of prefixes
// is not looked through.
constexpr uint32_t MaxInstructionLength = 15;

struct InstructionAhead {
  Descriptor desc;     // the opcode's descriptor; for a group, the member ModRM.reg selects
  uint32_t length;     // bytes through the opcode, and its ModRM byte where it has one
  bool memoryOperand;  // the ModRM byte names memory
};

// The instruction at `at`, decoded as the kind stage does as far as its
// ModRM byte (SIB and displacement are not read). `indexBits` are the
// 0x100 and 0x200 bits of the DecodeTable index at `at`: 0x200 at the start
// of an instruction. Prefixes that run past the longest instruction give
// the undefined descriptor.
inline InstructionAhead LookAhead(uint32_t at, uint32_t indexBits) {
  InstructionAhead ahead{};
  uint32_t bits = indexBits;
  while (ahead.length < MaxInstructionLength) {
    const uint32_t index = bits | MemRead8(at + ahead.length++);
    const Descriptor d = DecodeTable[index];
    // clang-format off
    switch (d.kind) {
      case Kind::OperandSize: bits = 0; continue;  // as the step: 0x66 drops both bits
      case Kind::Escape0F: bits = (index & 0x300) | 0x100; continue;
      case Kind::SegmentOverride: case Kind::AddressSize: case Kind::Rep: case Kind::Repne: case Kind::Lock:
        continue;
      case Kind::ModRm: case Kind::PopModRm16: case Kind::PopModRm32: {
        const uint32_t modrm = MemRead8(at + ahead.length++);
        ahead.memoryOperand = modrm < 0xC0;
        ahead.desc = d.arg >= Fetch::Group ? GroupTable[d.op * 8 + ((modrm >> 3) & 7)] : d;
        return ahead;
      }
      default: ahead.desc = d; return ahead;
    }
    // clang-format on
  }
  ahead.desc = Descriptor{};
  return ahead;
}

// The operations LOCK may stand before, and only where their destination
// is the memory operand; every other instruction under LOCK is invalid.
// clang-format off
constexpr struct { Op::Code first, last; } LockableOps[] = {
    /* ADD OR ADC SBB AND SUB XOR */ {Op::Add8, Op::Xor32},
    /* INC DEC */                    {Op::Inc8, Op::Dec32},
    /* NEG */                        {Op::Neg8, Op::Neg32},
    /* NOT */                        {Op::Not, Op::Not},
    /* BTS BTR BTC 16 */             {Op::Bts16, Op::Btc16},
    /* BTS BTR BTC 32 */             {Op::Bts32, Op::Btc32},
    /* CMPXCHG XADD */               {Op::Cmpxchg8, Op::Xadd32},
    /* CMPXCHG8B (stores itself) */  {Op::Cmpxchg8b, Op::Cmpxchg8b},
};
// clang-format on

// Stores whose destination is the ModRM r/m operand.
constexpr bool StoresToE(uint32_t store) {
  return store == Store::Eb || store == Store::Ew || store == Store::Ed || store == Store::EbGb ||
         store == Store::EwGw || store == Store::EdGd || store == Store::GbEb || store == Store::GwEw ||
         store == Store::GdEd;
}

inline bool TakesLock(const InstructionAhead& ahead) {
  if (!ahead.memoryOperand) return false;
  const Descriptor& d = ahead.desc;
  // XCHG is op None with a store to both operands; MOV, also op None, is not.
  if (d.op == Op::None) return d.store == Store::EbGb || d.store == Store::EwGw || d.store == Store::EdGd;
  for (const auto& range : LockableOps)
    if (d.op >= range.first && d.op <= range.last) return d.op == Op::Cmpxchg8b || StoresToE(d.store);
  return false;
}
