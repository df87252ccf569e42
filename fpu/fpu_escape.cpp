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

// The encodings the processor does not define, over what the rows give
// them: memory forms by reg (every mod and rm), register forms by ModRM
// range. The processor this interpreter models has no FISTTP.
// clang-format off
constexpr struct { uint8_t escape, reg; } UndefinedMemoryForms[] = {
    /* D9 /1 */ {1, 1},
    /* DB /1 FISTTP m32 */ {3, 1},
    /* DB /4 */ {3, 4},
    /* DB /6 */ {3, 6},
    /* DD /1 FISTTP m64 */ {5, 1},
    /* DD /5 */ {5, 5},
    /* DF /1 FISTTP m16 */ {7, 1},
};
constexpr struct { uint8_t escape, first, last; } UndefinedRegisterForms[] = {
    /* D9 D1-D7 (D0 is FNOP) */ {1, 0xD1, 0xD7},
    /* D9 E2 E3 */ {1, 0xE2, 0xE3},
    /* D9 E6 E7 */ {1, 0xE6, 0xE7},
    /* D9 EF */ {1, 0xEF, 0xEF},
    /* DA E0-E8 */ {2, 0xE0, 0xE8},
    /* DA EA-FF (E9 is FUCOMPP) */ {2, 0xEA, 0xFF},
    /* DB E5-E7 */ {3, 0xE5, 0xE7},
    /* DB F8-FF */ {3, 0xF8, 0xFF},
    /* DD F0-FF */ {5, 0xF0, 0xFF},
    /* DE D8 */ {6, 0xD8, 0xD8},
    /* DE DA-DF (D9 is FCOMPP) */ {6, 0xDA, 0xDF},
    /* DF E1-E7 (E0 is FNSTSW AX) */ {7, 0xE1, 0xE7},
    /* DF F8-FF */ {7, 0xF8, 0xFF},
};
// clang-format on

}  // namespace

bool FpuFormUndefined(uint32_t escape, uint32_t modrm) {
  escape &= 7;
  modrm &= 0xFF;
  if (modrm < 0xC0) {
    for (const auto& form : UndefinedMemoryForms)
      if (escape == form.escape && ((modrm >> 3) & 7) == form.reg) return true;
    return false;
  }
  for (const auto& form : UndefinedRegisterForms)
    if (escape == form.escape && modrm >= form.first && modrm <= form.last) return true;
  return false;
}

namespace {

// The rows are constant data of other files, so the map is filled when the
// program starts, before anything can run an instruction.
FpuEscapeMap SpreadRows() {
  FpuEscapeMap map{};
  for (uint32_t escape = 0; escape < 8; ++escape) {
    for (uint32_t modrm = 0; modrm < 256; ++modrm) {
      const uint32_t registerForm = modrm >= 0xC0 ? 8 : 0;
      // The undefined forms are handed back with those that use EFLAGS.
      map.operation[escape * 256 + modrm] =
          FpuFormUndefined(escape, modrm) ? FpuUsesEflags : EscapeRows[escape + registerForm][(modrm >> 3) & 7];
    }
  }
  return map;
}

}  // namespace

const FpuEscapeMap FpuOperations = SpreadRows();
