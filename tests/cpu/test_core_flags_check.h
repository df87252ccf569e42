// Runs one recorded operation through the getters and BuildEflags.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"

struct BuildOutcome {
  uint32_t built;         // what BuildEflags returned
  uint32_t fromGetters;   // the six getters, read before BuildEflags, as EFLAGS bits
  bool gettersKeptState;  // neither EFLAGS nor the record changed under the getters
  bool consumed;          // Kind is 0 afterwards and EFLAGS holds the returned value
  bool idempotent;        // a second BuildEflags returned the same value
  bool otherBitsKept;     // only status flags changed
};

inline BuildOutcome RunRecord(uint32_t kind, uint32_t operand1, uint32_t operand2, uint32_t result, uint32_t carryIn,
                              uint32_t eflagsBefore) {
  CpuState cpu;
  cpu.Eflags = eflagsBefore;
  LazyFlags = {operand1, operand2, result, kind, carryIn};
  BuildOutcome out{};
  out.fromGetters = GetCarryFlag(cpu) * FlagCF | GetParityFlag(cpu) * FlagPF | GetAuxFlag(cpu) * FlagAF |
                    GetZeroFlag(cpu) * FlagZF | GetSignFlag(cpu) * FlagSF | GetOverflowFlag(cpu) * FlagOF;
  out.gettersKeptState = cpu.Eflags == eflagsBefore && LazyFlags.Kind == kind && LazyFlags.Operand1 == operand1 &&
                         LazyFlags.Operand2 == operand2 && LazyFlags.Result == result && LazyFlags.CarryIn == carryIn;
  out.built = BuildEflags(cpu);
  out.consumed = LazyFlags.Kind == FlagsCurrent && cpu.Eflags == out.built;
  out.idempotent = BuildEflags(cpu) == out.built && cpu.Eflags == out.built;
  out.otherBitsKept = (out.built & ~StatusFlags) == (eflagsBefore & ~StatusFlags);
  return out;
}

// True when the run is consistent in every way besides the flag values.
inline bool WellBehaved(const BuildOutcome& out) {
  return out.gettersKeptState && out.consumed && out.idempotent && out.otherBitsKept &&
         out.fromGetters == (out.built & StatusFlags);
}
