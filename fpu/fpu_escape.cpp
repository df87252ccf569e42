// Escape dispatch: D8 to DF, memory and register forms, to sixteen rows of
// operations, one call per instruction.
#include "fpu/fpu_escape.h"

#include "fpu/fpu_handlers.h"

namespace {

// Index: escape number + 8 when the ModRM byte names a register (mod = 3).
constexpr const FpuOperation* EscapeRows[16] = {
    /* 0 D8 mem */ FpuMemoryD8,
    /* 1 D9 mem */ FpuMemoryD9,
    /* 2 DA mem */ FpuMemoryDA,
    /* 3 DB mem */ FpuMemoryDB,
    /* 4 DC mem */ FpuMemoryDC,
    /* 5 DD mem */ FpuMemoryDD,
    /* 6 DE mem */ FpuMemoryDE,
    /* 7 DF mem */ FpuMemoryDF,
    /* 8 D8 reg */ FpuRegisterD8,
    /* 9 D9 reg */ FpuRegisterD9,
    /* A DA reg */ FpuRegisterDA,
    /* B DB reg */ FpuRegisterDB,
    /* C DC reg */ FpuRegisterDC,
    /* D DD reg */ FpuRegisterDD,
    /* E DE reg */ FpuRegisterDE,
    /* F DF reg */ FpuRegisterDF,
};

}  // namespace

void FpuEscape(CpuState& cpu, uint32_t escape, uint32_t modrm, uint32_t address) {
  modrm &= 0xFF;
  const uint32_t registerForm = modrm >= 0xC0 ? 8 : 0;
  EscapeRows[(escape & 7) + registerForm][(modrm >> 3) & 7](cpu, modrm, address);
}
