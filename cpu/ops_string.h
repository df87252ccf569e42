// MOVS, LODS, STOS, SCAS, CMPS, INS, OUTS with REP chunking (kind String).
#pragma once

#include <cstring>

#include "cpu/lazy_flags.h"
#include "cpu/step_decode.h"

// Sub-operation / 3: the instruction; sub-operation % 3: 1, 2 or 4 bytes.
enum StringFamily : uint32_t {
  StringOuts = StringOp::Outsb / 3,
  StringIns = StringOp::Insb / 3,
  StringMovs = StringOp::Movsb / 3,
  StringLods = StringOp::Lodsb / 3,
  StringStos = StringOp::Stosb / 3,
  StringScas = StringOp::Scasb / 3,
  StringCmps = StringOp::Cmpsb / 3,
};

template <uint32_t Size>
inline uint32_t ReadElement(uint32_t address) {
  if constexpr (Size == 1)
    return MemRead8(address);
  else if constexpr (Size == 2)
    return MemRead16(address);
  else
    return MemRead32(address);
}

template <uint32_t Size>
inline void WriteElement(uint32_t address, uint32_t value) {
  if constexpr (Size == 1)
    MemWrite8(address, value);
  else if constexpr (Size == 2)
    MemWrite16(address, value);
  else
    MemWrite32(address, value);
}

// The indexes of one string instruction, already masked to the address size.
struct StringIndexes {
  uint32_t si, di;
  uint32_t mask;
  uint32_t sourceBase, destinationBase;
};

// The n elements from `index` up, when they can be moved as one block: DF
// clear, 32-bit indexes, and neither the index nor the address wrapping
// round within them. `bytes` is their length.
template <uint32_t Size>
inline bool FitsOneBlock(const CpuState& cpu, const StringIndexes& x, uint32_t base, uint32_t index, uint32_t n,
                         uint64_t& bytes) {
  bytes = static_cast<uint64_t>(n) * Size;
  constexpr uint64_t addressSpace = uint64_t{1} << 32;
  return cpu.DirectionStep > 0 && x.mask == 0xFFFFFFFFu && index + bytes <= addressSpace &&
         static_cast<uint64_t>(static_cast<uint32_t>(base + index)) + bytes <= addressSpace;
}

// A forward move element by element is what memmove does whenever the
// destination does not start inside the source; otherwise the elements
// already moved are read again, and only the loop gives that.
template <uint32_t Size>
inline bool MoveAsOneBlock(const CpuState& cpu, uint32_t n, StringIndexes& x) {
  uint64_t bytes = 0;
  if (!FitsOneBlock<Size>(cpu, x, x.sourceBase, x.si, n, bytes) ||
      !FitsOneBlock<Size>(cpu, x, x.destinationBase, x.di, n, bytes))
    return false;
  const uint32_t source = x.sourceBase + x.si;
  const uint32_t destination = x.destinationBase + x.di;
  if (destination > source && destination - source < bytes) return false;
  std::memmove(GuestPointer(destination), GuestPointer(source), static_cast<size_t>(bytes));
  x.si += static_cast<uint32_t>(bytes);
  x.di += static_cast<uint32_t>(bytes);
  return true;
}

template <uint32_t Size>
inline bool StoreAsOneBlock(const CpuState& cpu, uint32_t n, uint32_t value, StringIndexes& x) {
  uint64_t bytes = 0;
  if (!FitsOneBlock<Size>(cpu, x, x.destinationBase, x.di, n, bytes)) return false;
  auto* at = static_cast<uint8_t*>(GuestPointer(x.destinationBase + x.di));
  if constexpr (Size == 1) {
    std::memset(at, static_cast<int>(value), n);
  } else {
    for (uint32_t i = 0; i < n; ++i) std::memcpy(at + i * Size, &value, Size);  // little-endian, as guest memory
  }
  x.di += static_cast<uint32_t>(bytes);
  return true;
}

// Processes n (> 0) elements and returns how many were left when SCAS or
// CMPS stopped early. In order, so that overlapping moves behave as on the
// CPU: as one block only where that gives the same bytes.
template <uint32_t Size>
inline uint32_t RunStringElements(CpuState& cpu, const DecodeState& d, uint32_t family, uint32_t n, StringIndexes& x) {
  const uint32_t step = static_cast<uint32_t>(cpu.DirectionStep * static_cast<int32_t>(Size));
  const uint32_t mask = x.mask;
  switch (family) {
    case StringMovs:
      if (n > 1 && MoveAsOneBlock<Size>(cpu, n, x)) return 0;
      for (; n != 0; --n) {
        WriteElement<Size>(x.destinationBase + x.di, ReadElement<Size>(x.sourceBase + x.si));
        x.si = (x.si + step) & mask;
        x.di = (x.di + step) & mask;
      }
      return 0;
    case StringLods:
      for (; n != 0; --n) {
        WriteAccumulator<Size>(cpu, ReadElement<Size>(x.sourceBase + x.si));
        x.si = (x.si + step) & mask;
      }
      return 0;
    case StringStos: {
      const uint32_t value = ReadAccumulator<Size>(cpu);
      if (n > 1 && StoreAsOneBlock<Size>(cpu, n, value, x)) return 0;
      for (; n != 0; --n) {
        WriteElement<Size>(x.destinationBase + x.di, value);
        x.di = (x.di + step) & mask;
      }
      return 0;
    }
    case StringScas:
    case StringCmps: {
      // Stops when the comparison goes against the prefix: REPE (F3) goes
      // on while equal, REPNE (F2) while different. Without REP, n is 1.
      uint32_t first = 0, second = 0;
      do {
        --RepChunk;
        --n;
        if (family == StringScas) {
          first = ReadAccumulator<Size>(cpu);
        } else {
          first = ReadElement<Size>(x.sourceBase + x.si);
          x.si = (x.si + step) & mask;
        }
        second = ReadElement<Size>(x.destinationBase + x.di);
        x.di = (x.di + step) & mask;
      } while ((first == second) == d.repe && n != 0);
      // The flags are those of a CMP of the last pair compared.
      LazyFlags.Operand1 = first;
      LazyFlags.Operand2 = second;
      LazyFlags.Result = first - second;
      LazyFlags.Kind = Size == 1 ? Op::Cmp8 : Size == 2 ? Op::Cmp16 : Op::Cmp32;
      return n;
    }
    default:  // INS, OUTS: no port is read or written and the indexes stay
      return 0;
  }
}

// Ends the instruction itself: at the next instruction, or at its first
// prefix when a REP chunk leaves work for the next call.
inline void StringInstruction(CpuState& cpu, DecodeState& d) {
  const uint32_t op = d.desc.op;
  const uint32_t family = op / 3;
  const uint32_t mask = d.addressSize32 ? 0xFFFFFFFFu : 0xFFFFu;
  // clang-format off
  StringIndexes x = {
      cpu.Gpr[ESI] & mask,
      cpu.Gpr[EDI] & mask,
      mask,
      d.segmentOverride ? d.overrideBase : SegmentBase(cpu, SegDS),
      SegmentBase(cpu, SegES),  // the destination is never overridden
  };
  // clang-format on

  uint32_t n = 1;
  uint32_t remainder = 0;
  bool resume = false;
  if (d.rep) {
    const uint32_t counter = cpu.Gpr[ECX] & mask;
    const uint32_t chunk = ++RepChunk;
    if (family == StringIns || family == StringOuts) {
      // They transfer nothing, so a chunk would never shorten the count:
      // the whole count is done in this step.
      n = 0;
    } else if (counter > chunk && family < StringScas) {
      n = chunk;
      remainder = counter - chunk;
      resume = true;
      RepChunk = 0;
    } else {
      n = counter;
    }
  }

  uint32_t notDone = 0;
  if (n != 0) {
    // clang-format off
    switch (op % 3) {
      case 0: notDone = RunStringElements<1>(cpu, d, family, n, x); break;
      case 1: notDone = RunStringElements<2>(cpu, d, family, n, x); break;
      default: notDone = RunStringElements<4>(cpu, d, family, n, x); break;
    }
    // clang-format on
  }

  // Under 0x67 only the low halves of the indexes and the counter change.
  cpu.Gpr[ESI] = (cpu.Gpr[ESI] & ~mask) | x.si;
  cpu.Gpr[EDI] = (cpu.Gpr[EDI] & ~mask) | x.di;
  if (d.rep) cpu.Gpr[ECX] = (cpu.Gpr[ECX] & ~mask) | ((remainder + notDone) & mask);
  EndInstruction(cpu, resume ? d.start : d.next);
}
