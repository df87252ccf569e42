// Escape dispatch: D8 to DF, memory and register forms, to sixteen rows of
// operations. The rows are spread once into the map by escape and ModRM
// byte that FpuEscape reads, so that an instruction costs one load and one
// call.
#include "fpu/fpu_escape.h"

#include "fpu/fpu_handlers.h"

namespace {

// Index: escape number + 8 when the ModRM byte names a register (mod = 3).
// clang-format off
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
// clang-format on

// The rows are constant data of other files, so the map is filled when the
// program starts, before anything can run an instruction.
FpuEscapeMap SpreadRows() {
  FpuEscapeMap map{};
  for (uint32_t escape = 0; escape < 8; ++escape) {
    for (uint32_t modrm = 0; modrm < 256; ++modrm) {
      const uint32_t registerForm = modrm >= 0xC0 ? 8 : 0;
      map.operation[escape * 256 + modrm] = EscapeRows[escape + registerForm][(modrm >> 3) & 7];
    }
  }
  return map;
}

}  // namespace

const FpuEscapeMap FpuOperations = SpreadRows();
