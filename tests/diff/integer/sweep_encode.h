// What the sweep's forms share: the case under construction, its random
// stream, prefixes, ModRM operands pinned into the scratch page, immediates.
#pragma once

#include <cstdint>

#include "tests/diff/integer/sweep_case.h"
#include "tests/diff/integer/sweep_random.h"

// Memory operands land here, away from the page edges so that an operand a
// few bytes wide, a bit offset of up to 32 bytes either way and the ESP
// change of POP [esp+d] all stay inside the page.
constexpr uint32_t OperandLow = DIFF_SCRATCH_BASE + 0x40;
constexpr uint32_t OperandHigh = DIFF_SCRATCH_BASE + DIFF_SCRATCH_SIZE - 0x40;

struct Builder {
  SweepCase& c;
  SweepRandom& random;
  uint32_t reserved = 0;        // registers no address may use (a count in CL, a bit offset in G)
  uint32_t pinned = 0;          // registers whose value the case relies on
  uint32_t avoidRegisterE = 0;  // registers a register-form E must not be (CALL ESP would push onto the code)
  bool memoryE = false;         // the E operand is memory (decided before the prefixes)
  uint32_t eRegister = 0;       // the register of a register-form E

  // Shorthand for the ModRM forms: E in memory or a register as decided.
  void ModRmE(uint32_t reg) { ModRm(reg, memoryE ? Operand::Memory : Operand::Register); }

  uint32_t Width() const;  // the E operand's width: 8, 16 or 32
  uint32_t OperandBytes() const { return Width() / 8; }

  void Byte(uint32_t value) { c.bytes[c.size++] = static_cast<uint8_t>(value); }
  void Immediate(uint32_t value, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) Byte(value >> (8 * i));
  }
  // The operand-size immediate: 2 bytes under 0x66, else 4.
  void ImmediateV(uint32_t value) { Immediate(value, c.size16 ? 2 : 4); }

  // The prefixes chosen for the case, in random order; returns how many.
  uint32_t Prefixes();
  // 0F if the opcode has it, and the opcode byte.
  void Opcode();

  // A ModRM byte with this reg field and an E operand: a register, or
  // memory inside the scratch page (base, index and displacement all
  // chosen at random, their registers set to reach the chosen address).
  enum class Operand { RegisterOrMemory, Memory, Register };
  void ModRm(uint32_t reg, Operand operand = Operand::RegisterOrMemory);

  // A register value the case relies on (a count, a pointer).
  void Pin(uint32_t reg, uint32_t value) {
    c.state.gpr[reg] = value;
    pinned |= 1u << reg;
  }
  bool IsPinned(uint32_t reg) const { return (pinned >> reg) & 1; }

  // The E operand's value and, for the divide and bound forms, a way to set it.
  uint32_t ReadE() const;
  void WriteE(uint32_t value);
  // A little-endian value in the scratch image (up to 8 bytes: CMPXCHG8B's operand).
  void Store(uint32_t address, uint64_t value, uint32_t bytes);
  uint32_t Load(uint32_t address, uint32_t bytes) const;

  uint32_t End() const { return DIFF_CODE_BASE + c.size; }

 private:
  void MemoryOperand(uint32_t reg);
};

// The 8-bit register view: 0..3 the low bytes of EAX..EBX, 4..7 their second bytes.
uint32_t Reg8(const MachineState& state, uint32_t n);
void SetReg8(MachineState& state, uint32_t n, uint32_t value);
