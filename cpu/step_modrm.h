// ModRM and SIB decoding: the fields of the ModRM byte and, for a memory
// operand, its effective offset (ea) and linear address (addr).
#pragma once

#include "cpu/step_decode.h"

// 16-bit addressing: the sum is truncated to 16 bits before the segment base
// is added, so [BX+SI+d] wraps within 64 KiB.
inline uint32_t EffectiveOffset16(const CpuState& cpu, DecodeState& d, uint32_t& segment) {
  const uint32_t bx = GetReg16(cpu, EBX), bp = GetReg16(cpu, EBP);
  const uint32_t si = GetReg16(cpu, ESI), di = GetReg16(cpu, EDI);
  uint32_t offset = 0;
  segment = SegDS;
  // clang-format off
  switch (d.rm) {
    case 0: offset = bx + si; break;
    case 1: offset = bx + di; break;
    case 2: offset = bp + si; segment = SegSS; break;
    case 3: offset = bp + di; segment = SegSS; break;
    case 4: offset = si; break;
    case 5: offset = di; break;
    case 6:
      if (d.mod == 0) return FetchImm16(d);  // disp16 alone, DS
      offset = bp;
      segment = SegSS;
      break;
    case 7: offset = bx; break;
  }
  // clang-format on
  if (d.mod == 1)
    offset += SignExtend8(FetchImm8(d));
  else if (d.mod == 2)
    offset += FetchImm16(d);
  return offset & 0xFFFF;
}

// 32-bit addressing; sums wrap modulo 2^32.
inline uint32_t EffectiveOffset32(const CpuState& cpu, DecodeState& d, uint32_t& segment) {
  uint32_t offset;
  segment = SegDS;
  if (d.rm == 4) {
    const uint32_t sib = FetchImm8(d);
    const uint32_t scale = sib >> 6, index = (sib >> 3) & 7, base = sib & 7;
    offset = index == 4 ? 0 : cpu.Gpr[index] << scale;  // index 4: no index
    if (base == 5 && d.mod == 0) {
      offset += FetchImm32(d);  // disp32 and no base register
    } else {
      offset += cpu.Gpr[base];
      if (base == ESP || base == EBP) segment = SegSS;
    }
  } else if (d.rm == 5 && d.mod == 0) {
    offset = FetchImm32(d);
  } else {
    offset = cpu.Gpr[d.rm];
    if (d.rm == EBP) segment = SegSS;
  }
  if (d.mod == 1)
    offset += SignExtend8(FetchImm8(d));
  else if (d.mod == 2)
    offset += FetchImm32(d);
  return offset;
}

// 32-bit addressing with every segment base 0, as without a segment
// override (only FS has a base, and no default segment is FS): the offset
// is the address. Compiled into each handler, where the general form above
// is a call.
[[gnu::always_inline]] inline uint32_t FlatOffset32(const CpuState& cpu, DecodeState& d, uint32_t mod, uint32_t rm) {
  uint32_t offset;
  if (rm == 4) {
    const uint32_t sib = FetchImm8(d);
    const uint32_t index = (sib >> 3) & 7, base = sib & 7;
    offset = index == 4 ? 0 : cpu.Gpr[index] << (sib >> 6);  // index 4: no index
    offset += base == 5 && mod == 0 ? FetchImm32(d) : cpu.Gpr[base];  // base 5 without displacement: disp32
  } else if (rm == 5 && mod == 0) {
    return FetchImm32(d);
  } else {
    offset = cpu.Gpr[rm];
  }
  if (mod == 1)
    offset += SignExtend8(FetchImm8(d));
  else if (mod == 2)
    offset += FetchImm32(d);
  return offset;
}

// Reads the ModRM byte (and SIB and displacement) at the fetch pointer.
[[gnu::always_inline]] inline void DecodeModRm(const CpuState& cpu, DecodeState& d) {
  const uint32_t byte = FetchImm8(d);
  d.modrm = byte;
  d.mod = byte >> 6;
  d.reg = (byte >> 3) & 7;
  d.rm = byte & 7;
  if (byte >= 0xC0) return;  // mod 3: a register, no address
  if (d.addressSize32 && !d.segmentOverride) {
    d.ea = d.addr = FlatOffset32(cpu, d, d.mod, d.rm);
    return;
  }
  uint32_t segment;
  const uint32_t offset = d.addressSize32 ? EffectiveOffset32(cpu, d, segment) : EffectiveOffset16(cpu, d, segment);
  d.ea = offset;
  d.addr = offset + (d.segmentOverride ? d.overrideBase : SegmentBase(cpu, segment));
}
