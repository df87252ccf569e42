// Fixed addresses shared by the native runner and the interpreter runner:
// both executions see the same instruction bytes and the same data area at
// the same guest addresses. Why 0x0076xxxx: common/fixed_pages.h.
#pragma once

#include <cstdint>

// One page, read-write-execute. The trampoline at its start saves the host's
// x87 state, calls the sequence and restores the state; the sequence (the
// bytes both runs execute) follows at FpuSequenceBase and ends with a RET.
constexpr uint32_t FpuCodeBase = 0x00760000;
constexpr uint32_t FpuCodeSize = 0x1000;
constexpr uint32_t FpuSequenceBase = FpuCodeBase + 0x40;

// One page, read-write. The part below FpuCompareSize is what the sequence
// reads and writes, filled with the same pattern before each run and
// compared byte for byte afterwards.
constexpr uint32_t FpuDataBase = 0x00761000;
constexpr uint32_t FpuDataSize = 0x1000;
constexpr uint32_t FpuControlWordSlot = FpuDataBase + 0x00;  // FLDCW reads it
constexpr uint32_t FpuStackInSlots = FpuDataBase + 0x08;     // 8 doubles, FLD into ST(0)..ST(7)
constexpr uint32_t FpuMemorySlot = FpuDataBase + 0x48;       // the memory operand, up to 10 bytes
constexpr uint32_t FpuStatusSlot = FpuDataBase + 0x58;       // the status word stored last
constexpr uint32_t FpuStackOutSlots = FpuDataBase + 0x60;    // 8 doubles, FSTP from ST(0) on
constexpr uint32_t FpuCompareSize = 0xA0;
// Rows that use EFLAGS, in the status slot's padding: the status flags
// after the row as LAHF and SETO store them (SF ZF AF PF CF in one byte, OF
// in the next), and before it in the same form, which SAHF and an ADD that
// overflows or not load.
constexpr uint32_t FpuEflagsOutSlot = FpuDataBase + 0x5A;
constexpr uint32_t FpuEflagsInSlot = FpuDataBase + 0x5C;
// Native only: FNSAVE keeps the host's x87 state here during the run.
constexpr uint32_t FpuHostSaveArea = FpuDataBase + 0x800;

// The fill of the compared area before each run: no double, float or
// integer an instruction writes looks like it.
constexpr uint8_t FpuFillByte = 0xA5;
