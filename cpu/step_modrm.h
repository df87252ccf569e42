// ModRM and SIB decoding: the fields of the ModRM byte and, for a memory
// operand, its effective offset (ea) and linear address (addr).
#pragma once

#include <cstring>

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

// Each ModRM byte split into its fields, bytes in the order of DecodeState:
// the byte itself, mod, reg, rm. One load and one store then set all four,
// where shifting and masking them out one by one costs the step a dozen
// instructions on every ModRM form.
struct ModRmSplit {
  uint32_t fields[256];
};
constexpr ModRmSplit SplitModRmBytes() {
  ModRmSplit split{};
  for (uint32_t b = 0; b < 256; ++b) split.fields[b] = b | (b >> 6) << 8 | ((b >> 3) & 7) << 16 | (b & 7) << 24;
  return split;
}
inline constexpr ModRmSplit ModRmFields = SplitModRmBytes();

// Reads the ModRM byte (and SIB and displacement) at the fetch pointer.
[[gnu::always_inline]] inline void DecodeModRm(const CpuState& cpu, DecodeState& d) {
  const uint32_t byte = FetchImm8(d);
  std::memcpy(reinterpret_cast<unsigned char*>(&d) + offsetof(DecodeState, modrm), &ModRmFields.fields[byte], 4);
  if (byte >= 0xC0) return;  // mod 3: a register, no address
  uint32_t segment;
  const uint32_t offset = d.addressSize32 ? EffectiveOffset32(cpu, d, segment) : EffectiveOffset16(cpu, d, segment);
  d.ea = offset;
  d.addr = offset + (d.segmentOverride ? d.overrideBase : SegmentBase(cpu, segment));
}
