// The status flags of the last flag-setting operation, recorded as data and
// derived on demand.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"

constexpr uint32_t FlagsCurrent = 0;  // EFLAGS holds the status flags
constexpr uint32_t FlagsDirect = 62;  // MUL/IMUL wrote CF and OF themselves

struct LazyFlagsRecord {
  uint32_t Operand1;
  uint32_t Operand2;
  uint32_t Result;
  uint32_t Kind;
  uint32_t CarryIn;
};

extern LazyFlagsRecord LazyFlags;
extern const uint16_t ParityTable[256];

// Writes the flags the pending kind defines into EFLAGS, sets Kind to 0 and
// returns the whole EFLAGS value.
uint32_t BuildEflags(CpuState& cpu);

// EFLAGS as BuildEflags would leave it, consuming nothing.
uint32_t PendingEflags(const CpuState& cpu);

// One flag as BuildEflags would leave it, as 0 or 1 (so that two getters can
// be compared directly); they change neither EFLAGS nor the record.
uint32_t GetCarryFlag(const CpuState& cpu);
uint32_t GetParityFlag(const CpuState& cpu);
uint32_t GetAuxFlag(const CpuState& cpu);
uint32_t GetZeroFlag(const CpuState& cpu);
uint32_t GetSignFlag(const CpuState& cpu);
uint32_t GetOverflowFlag(const CpuState& cpu);
