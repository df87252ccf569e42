// Compare-and-exchange and exchange-and-add: CMPXCHG, CMPXCHG8B, XADD. With
// one guest thread they need no atomicity; LOCK before them is checked by
// the prefix and changes nothing here.
#pragma once

#include "cpu/guest_stop.h"
#include "cpu/ops_arith.h"
#include "cpu/step_decode.h"

// A memory write made ahead of the store stage, so that a destination the
// guest may not write faults as on the processor before any register has
// changed. Byte by byte through a volatile pointer, because the write-back
// of a failed comparison stores the value just read, which a compiler would
// drop as changing nothing.
inline void WriteAhead(uint32_t address, uint32_t value, uint32_t bytes) {
  volatile uint8_t* p = static_cast<volatile uint8_t*>(GuestPointer(address));
  for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// CMPXCHG E,G (fetched as A = E, B = G; the store writes A to E). The flags
// are those of CMP accumulator,E. Equal: E := G. Not equal: the accumulator
// takes E, and E is written back unchanged, as the processor writes its
// destination either way.
template <uint32_t W>
inline void CompareExchange(CpuState& cpu, DecodeState& d, uint32_t kind) {
  const uint32_t accumulator = ReadAccumulator<W / 8>(cpu);
  const uint32_t destination = d.A & OperandMask<W>;
  RecordFlags(accumulator, destination, accumulator - destination, kind);
  if (accumulator == destination) {
    d.A = d.B;
    return;
  }
  if (!RegisterForm(d)) WriteAhead(d.addr, destination, W / 8);
  WriteAccumulator<W / 8>(cpu, destination);
}

// XADD E,G (A = E, B = G): the store writes G := old E, then E := the sum,
// so that with one register for both the sum stays. A memory E is written
// here first as well, so that a destination that faults leaves G as it
// was. Flags as ADD.
template <uint32_t W>
inline void ExchangeAdd(DecodeState& d, uint32_t kind) {
  const uint32_t sum = d.A + d.B;
  RecordFlags(d.A, d.B, sum, kind);
  if (!RegisterForm(d)) WriteAhead(d.addr, sum, W / 8);
  d.B = d.A;
  d.A = sum;
}

// CMPXCHG8B m64: EDX:EAX against the quadword; equal: ECX:EBX goes there,
// else EDX:EAX takes it and it is written back. Only ZF changes, and the
// instruction started with nothing pending, so it is set in EFLAGS itself.
// A register operand is an invalid opcode. False when the op has ended the
// instruction.
inline bool CompareExchange8Bytes(CpuState& cpu, DecodeState& d) {
  if (RegisterForm(d)) {
    RaiseException(cpu, d.start, VectorInvalidOpcode);
    return false;
  }
  const uint32_t low = MemRead32(d.addr), high = MemRead32(d.addr + 4);
  uint32_t* r = cpu.Gpr;
  if (low == r[EAX] && high == r[EDX]) {
    MemWrite32(d.addr, r[EBX]);
    MemWrite32(d.addr + 4, r[ECX]);
    cpu.Eflags |= FlagZF;
  } else {
    WriteAhead(d.addr, low, 4);
    WriteAhead(d.addr + 4, high, 4);
    r[EAX] = low;
    r[EDX] = high;
    cpu.Eflags &= ~FlagZF;
  }
  return true;
}

// Returns false when the op has ended the instruction itself.
template <Op::Code Operation>
[[gnu::always_inline]] inline bool ExchangeOp(CpuState& cpu, DecodeState& d) {
  // clang-format off
  if constexpr (Operation == Op::Cmpxchg8) CompareExchange<8>(cpu, d, Op::Cmp8);
  else if constexpr (Operation == Op::Cmpxchg16) CompareExchange<16>(cpu, d, Op::Cmp16);
  else if constexpr (Operation == Op::Cmpxchg32) CompareExchange<32>(cpu, d, Op::Cmp32);
  else if constexpr (Operation == Op::Xadd8) ExchangeAdd<8>(d, Op::Add8);
  else if constexpr (Operation == Op::Xadd16) ExchangeAdd<16>(d, Op::Add16);
  else if constexpr (Operation == Op::Xadd32) ExchangeAdd<32>(d, Op::Add32);
  else return CompareExchange8Bytes(cpu, d);
  // clang-format on
  return true;
}
