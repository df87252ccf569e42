// The sixteen conditions of Jcc and SETcc (ops 121..136), read through the
// lazy flag getters so that only the flags a condition needs are derived.
#pragma once

#include "cpu/lazy_flags.h"

[[gnu::always_inline]] inline uint32_t EvaluateCondition(const CpuState& cpu, uint32_t op) {
  // SF and OF are compared as 0 or 1 whatever non-zero value a getter gives.
  auto lessThan = [&cpu] { return (GetSignFlag(cpu) != 0) != (GetOverflowFlag(cpu) != 0); };
  switch (op) {
    case 121: return GetOverflowFlag(cpu) != 0;                           // O
    case 122: return GetOverflowFlag(cpu) == 0;                           // NO
    case 123: return GetCarryFlag(cpu) != 0;                              // B, C, NAE
    case 124: return GetCarryFlag(cpu) == 0;                              // AE, NB, NC
    case 125: return GetZeroFlag(cpu) != 0;                               // E, Z
    case 126: return GetZeroFlag(cpu) == 0;                               // NE, NZ
    case 127: return GetCarryFlag(cpu) != 0 || GetZeroFlag(cpu) != 0;     // BE, NA
    case 128: return GetCarryFlag(cpu) == 0 && GetZeroFlag(cpu) == 0;     // A, NBE
    case 129: return GetSignFlag(cpu) != 0;                               // S
    case 130: return GetSignFlag(cpu) == 0;                               // NS
    case 131: return GetParityFlag(cpu) != 0;                             // P, PE
    case 132: return GetParityFlag(cpu) == 0;                             // NP, PO
    case 133: return lessThan();                                          // L, NGE
    case 134: return !lessThan();                                         // GE, NL
    case 135: return GetZeroFlag(cpu) != 0 || lessThan();                 // LE, NG
    case 136: return GetZeroFlag(cpu) == 0 && !lessThan();                // G, NLE
    default: return 0;
  }
}
