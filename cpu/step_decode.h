// The decode state of one instruction and the operand accessors of the
// fetch and store stages. Everything here is inline: the state lives in the
// locals of the instruction step and never reaches memory on the hot path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/cpu_state.h"
#include "cpu/decode_table.h"
#include "cpu/lazy_flags.h"
#include "memory/guest_memory.h"

struct DecodeState {
  uint32_t next;          // fetch pointer: the next instruction byte
  uint32_t start;         // EIP before the first prefix
  uint32_t index;         // DecodeTable index: opcode | 0x100 after 0F | 0x200 for 32-bit operands
  bool addressSize32;     // inverted by every 0x67
  bool segmentOverride;   // a segment-override prefix was seen
  bool rep;               // an F2 or F3 prefix was seen
  bool repe;              // the last of them was F3 (REP/REPE) rather than F2 (REPNE)
  uint32_t overrideBase;  // base of the override segment
  uint32_t modrm, mod, reg, rm;  // the ModRM byte and its fields
  uint32_t addr;    // linear address of the memory operand
  uint32_t ea;      // its offset without the segment base
  uint32_t A, B;    // working values; A is what the store stage writes
  uint32_t count;   // SHLD/SHRD count
  uint32_t cond;    // condition of ops CondO..CondG, non-zero = true
  Descriptor desc;  // the descriptor in force (the group entry after a group fetch)
};

// A descriptor that the step knows where it is compiled: the fields of a
// Descriptor as constants, so that the stages' jumps on them fold away. The
// stages take either; a plain Descriptor is one read when the step runs.
template <uint32_t Packed>
struct KnownDescriptor {
  static constexpr uint8_t kind = Packed & 0xFF;
  static constexpr uint8_t op = (Packed >> 8) & 0xFF;
  static constexpr uint8_t store = (Packed >> 16) & 0xFF;
  static constexpr uint8_t arg = Packed >> 24;
  constexpr operator Descriptor() const { return Descriptor{kind, op, store, arg}; }
};

constexpr uint32_t PackDescriptor(const Descriptor& d) {
  return d.kind | static_cast<uint32_t>(d.op) << 8 | static_cast<uint32_t>(d.store) << 16 |
         static_cast<uint32_t>(d.arg) << 24;
}

template <typename D>
constexpr bool IsKnownDescriptor = false;
template <uint32_t Packed>
constexpr bool IsKnownDescriptor<KnownDescriptor<Packed>> = true;

inline uint32_t SignExtend8(uint32_t value) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
}
inline uint32_t SignExtend16(uint32_t value) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(value)));
}

// Instruction bytes, little-endian, taken at the fetch pointer.
[[gnu::always_inline]] inline uint32_t FetchImm8(DecodeState& d) { return MemRead8(d.next++); }
[[gnu::always_inline]] inline uint32_t FetchImm16(DecodeState& d) {
  uint32_t value = MemRead16(d.next);
  d.next += 2;
  return value;
}
[[gnu::always_inline]] inline uint32_t FetchImm32(DecodeState& d) {
  uint32_t value = MemRead32(d.next);
  d.next += 4;
  return value;
}

// 16 bits under 0x66 (the index is then in the lower half of the table).
[[gnu::always_inline]] inline bool OperandSize32(const DecodeState& d) { return (d.index & 0x200) != 0; }

[[gnu::always_inline]] inline bool RegisterForm(const DecodeState& d) { return d.mod == 3; }

// The r/m operand: register rm for mod 3, else memory at addr.
[[gnu::always_inline]] inline uint32_t ReadE8(const CpuState& cpu, const DecodeState& d) {
  return RegisterForm(d) ? GetReg8(cpu, d.rm) : MemRead8(d.addr);
}
[[gnu::always_inline]] inline uint32_t ReadE16(const CpuState& cpu, const DecodeState& d) {
  return RegisterForm(d) ? GetReg16(cpu, d.rm) : MemRead16(d.addr);
}
[[gnu::always_inline]] inline uint32_t ReadE32(const CpuState& cpu, const DecodeState& d) {
  return RegisterForm(d) ? cpu.Gpr[d.rm] : MemRead32(d.addr);
}

[[gnu::always_inline]] inline void WriteE8(CpuState& cpu, const DecodeState& d, uint32_t value) {
  if (RegisterForm(d))
    SetReg8(cpu, d.rm, value);
  else
    MemWrite8(d.addr, value);
}
[[gnu::always_inline]] inline void WriteE16(CpuState& cpu, const DecodeState& d, uint32_t value) {
  if (RegisterForm(d))
    SetReg16(cpu, d.rm, value);
  else
    MemWrite16(d.addr, value);
}
[[gnu::always_inline]] inline void WriteE32(CpuState& cpu, const DecodeState& d, uint32_t value) {
  if (RegisterForm(d))
    cpu.Gpr[d.rm] = value;
  else
    MemWrite32(d.addr, value);
}

// The register operand named by ModRM.reg.
[[gnu::always_inline]] inline uint32_t ReadG8(const CpuState& cpu, const DecodeState& d) { return GetReg8(cpu, d.reg); }
[[gnu::always_inline]] inline uint32_t ReadG16(const CpuState& cpu, const DecodeState& d) { return GetReg16(cpu, d.reg); }
[[gnu::always_inline]] inline uint32_t ReadG32(const CpuState& cpu, const DecodeState& d) { return cpu.Gpr[d.reg]; }
[[gnu::always_inline]] inline void WriteG8(CpuState& cpu, const DecodeState& d, uint32_t value) { SetReg8(cpu, d.reg, value); }
[[gnu::always_inline]] inline void WriteG16(CpuState& cpu, const DecodeState& d, uint32_t value) { SetReg16(cpu, d.reg, value); }
[[gnu::always_inline]] inline void WriteG32(CpuState& cpu, const DecodeState& d, uint32_t value) { cpu.Gpr[d.reg] = value; }

// AL, AX or EAX, by operand size in bytes.
template <uint32_t Size>
[[gnu::always_inline]] inline uint32_t ReadAccumulator(const CpuState& cpu) {
  if constexpr (Size == 1)
    return cpu.Gpr[EAX] & 0xFF;
  else if constexpr (Size == 2)
    return cpu.Gpr[EAX] & 0xFFFF;
  else
    return cpu.Gpr[EAX];
}

template <uint32_t Size>
[[gnu::always_inline]] inline void WriteAccumulator(CpuState& cpu, uint32_t value) {
  if constexpr (Size == 1)
    SetReg8(cpu, EAX, value);
  else if constexpr (Size == 2)
    SetReg16(cpu, EAX, value);
  else
    cpu.Gpr[EAX] = value;
}

// EIP past the instruction (or at the jump target) and every flag in EFLAGS,
// so that nothing is pending between instructions. The step's own common
// exit builds the flags inline; this is for the instructions that end early.
inline void EndInstruction(CpuState& cpu, uint32_t eip) {
  cpu.Eip = eip;
  if (LazyFlags.Kind != FlagsCurrent) BuildEflags(cpu);
}
