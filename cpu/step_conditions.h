// The sixteen conditions of Jcc, SETcc and CMOVcc (ops CondO..CondG), read
// from the status flags as BuildEflags would leave them.
#pragma once

#include "cpu/decode_codes.h"
#include "cpu/lazy_flags.h"

// Conditions are evaluated only by Jcc, SETcc and CMOVcc, whose kind and
// fetch stages record nothing, in an instruction that started with nothing
// pending: EFLAGS holds the status flags as BuildEflags would leave them.
[[gnu::always_inline]] inline uint32_t FlagsForCondition(const CpuState& cpu) { return cpu.Eflags; }

// Op CondO + n is the condition of the opcode's low four bits n: n / 2
// chooses the test and an odd n negates it. Chosen at compile time so that
// the step's op switch reaches it with a single jump.
template <Op::Code Condition>
[[gnu::always_inline]] inline uint32_t EvaluateCondition(const CpuState& cpu) {
  constexpr uint32_t n = Condition - Op::CondO;
  const uint32_t f = FlagsForCondition(cpu);
  // SF (bit 7) moved up to OF (bit 11): non-zero when SF differs from OF.
  const uint32_t lessThan = ((f << 4) ^ f) & FlagOF;
  bool holds;
  // clang-format off
  switch (n / 2) {
    case 0: holds = (f & FlagOF) != 0; break;                    // O / NO
    case 1: holds = (f & FlagCF) != 0; break;                    // B, C, NAE / AE, NB, NC
    case 2: holds = (f & FlagZF) != 0; break;                    // E, Z / NE, NZ
    case 3: holds = (f & (FlagCF | FlagZF)) != 0; break;         // BE, NA / A, NBE
    case 4: holds = (f & FlagSF) != 0; break;                    // S / NS
    case 5: holds = (f & FlagPF) != 0; break;                    // P, PE / NP, PO
    case 6: holds = lessThan != 0; break;                        // L, NGE / GE, NL
    default: holds = (f & FlagZF) != 0 || lessThan != 0; break;  // LE, NG / G, NLE
  }
  // clang-format on
  return n % 2 == 0 ? holds : !holds;
}
