/*
 * Holds the one shared record of the last flag-setting operation and turns it into EFLAGS bits on
 * demand. Each function passes CurrentFlags a mask of wanted bits; the row for the record's Kind
 * supplies the flags it defines, and cpu.Eflags the rest. Only BuildEflags stores the result and
 * retires the record.
 */
#include "cpu/lazy_flags.h"

#include "cpu/lazy_flags_rows.h"

LazyFlagsRecord LazyFlags = {0, 0, 0, FlagsCurrent, 0};

// PF (0x0004) for each byte value with an even number of set bits.
// clang-format off
constexpr uint16_t ParityTable[256] = {
    /* 0x00 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0x10 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0x20 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0x30 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0x40 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0x50 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0x60 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0x70 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0x80 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0x90 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0xA0 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0xB0 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0xC0 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
    /* 0xD0 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0xE0 */ 0, 4, 4, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 4, 4, 0,
    /* 0xF0 */ 4, 0, 0, 4, 0, 4, 4, 0, 0, 4, 4, 0, 4, 0, 0, 4,
};
// clang-format on

constexpr bool ParityTableIsRight() {
  // Recounts the bits of each index: 3 has two, so its entry must be 4; 7 has three, so 0.
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    for (uint32_t v = i; v != 0; v >>= 1) bits += v & 1;
    if (ParityTable[i] != ((bits & 1) == 0 ? FlagPF : 0)) return false;
  }
  return true;
}
static_assert(ParityTableIsRight());

using namespace FlagRows;

uint32_t BuildEflags(CpuState& cpu) {
  cpu.Eflags = CurrentFlags<0xFFFFFFFF>(cpu);
  // Cleared only after the row has been read. Left set, the row would be merged again later, over
  // flags written directly since, such as STC's CF.
  LazyFlags.Kind = FlagsCurrent;
  return cpu.Eflags;
}

uint32_t PendingEflags(const CpuState& cpu) { return CurrentFlags<0xFFFFFFFF>(cpu); }

// The mask leaves one bit in its EFLAGS position and the shift brings it to bit 0: ZF, 0x40 >> 6,
// gives 1.
uint32_t GetCarryFlag(const CpuState& cpu) { return CurrentFlags<FlagCF>(cpu) >> 0; }
uint32_t GetParityFlag(const CpuState& cpu) { return CurrentFlags<FlagPF>(cpu) >> 2; }
uint32_t GetAuxFlag(const CpuState& cpu) { return CurrentFlags<FlagAF>(cpu) >> 4; }
uint32_t GetZeroFlag(const CpuState& cpu) { return CurrentFlags<FlagZF>(cpu) >> 6; }
uint32_t GetSignFlag(const CpuState& cpu) { return CurrentFlags<FlagSF>(cpu) >> 7; }
uint32_t GetOverflowFlag(const CpuState& cpu) { return CurrentFlags<FlagOF>(cpu) >> 11; }
