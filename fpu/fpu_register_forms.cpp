// Register forms of the escapes D9, DB, DD and DF: register moves, FFREE,
// the unordered compares, FNSTSW AX, and the D9 and DB groups. Moves copy
// bits, so payloads and signalling NaNs pass unchanged.
#include <utility>

#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

void Nothing(FpuState&, uint32_t, uint32_t) {}

// ST(i) of the ModRM byte's rm field, as a physical index.
int32_t StIndex(const FpuState& fpu, uint32_t modrm) { return FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7)); }

// FLD ST(i): the value is fetched before the push, so FLD ST(0) duplicates
// the top; the new top is valid whatever the tag of ST(i).
void LoadSt(FpuState& fpu, uint32_t modrm, uint32_t) { FpuPushBits(fpu, FpuBits(fpu.regs[StIndex(fpu, modrm)])); }

void ExchangeSt(FpuState& fpu, uint32_t modrm, uint32_t) {
  const int32_t top = fpu.top;
  const int32_t j = StIndex(fpu, modrm);
  const uint64_t topBits = FpuBits(fpu.regs[top]);
  FpuSetBits(fpu.regs[top], FpuBits(fpu.regs[j]));
  FpuSetBits(fpu.regs[j], topBits);
  std::swap(fpu.tags[top], fpu.tags[j]);
}

// FST ST(i) copies the tag with the value, so FSTP ST(0) just pops.
template <bool Pop>
void StoreSt(FpuState& fpu, uint32_t modrm, uint32_t) {
  const int32_t j = StIndex(fpu, modrm);
  fpu.tags[j] = fpu.tags[fpu.top];
  FpuSetBits(fpu.regs[j], FpuBits(fpu.regs[fpu.top]));
  if constexpr (Pop) FpuDiscardTop(fpu);
}

void FreeSt(FpuState& fpu, uint32_t modrm, uint32_t) { fpu.tags[StIndex(fpu, modrm)] = TagEmpty; }
// FFREEP: not in the manuals' tables, but every processor since the 387
// runs it, and compilers emit it.
void FreeStAndPop(FpuState& fpu, uint32_t modrm, uint32_t) {
  fpu.tags[StIndex(fpu, modrm)] = TagEmpty;
  FpuDiscardTop(fpu);
}

template <bool Pop>
void CompareSt(FpuState& fpu, uint32_t modrm, uint32_t) {
  FpuCompare(fpu, fpu.top, StIndex(fpu, modrm));
  if constexpr (Pop) FpuDiscardTop(fpu);
}

// DF E0 is FNSTSW AX: FNSTSW m16 at the address of AX, which register forms
// are handed. DF E1-E7 do nothing.
void StatusToAxRow(FpuState& fpu, uint32_t modrm, uint32_t ax) {
  if ((modrm & 7) == 0) FpuStoreStatusWord(fpu, ax);
}

}  // namespace

// One row per escape, indexed by reg; rm is ST(i) or the group member.
// clang-format off
extern const FpuRow FpuRegisterD9 = {
    /* /0 C0-C7 */ LoadSt,         // FLD ST(i)
    /* /1 C8-CF */ ExchangeSt,     // FXCH ST(i)
    /* /2 D0-D7 */ Nothing,        // - (FNOP)
    /* /3 D8-DF */ StoreSt<true>,  // FSTP ST(i)
    /* /4 E0-E7 */ FpuGroupD9E0,   // FCHS FABS FTST FXAM
    /* /5 E8-EF */ FpuGroupD9E8,   // constants
    /* /6 F0-F7 */ FpuGroupD9F0,   // F2XM1 FYL2X FPTAN FPATAN
    /* /7 F8-FF */ FpuGroupD9F8,   // FPREM FSQRT FSINCOS FRNDINT FSCALE FSIN FCOS
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterDB = {
    /* /0 C0-C7 */ FpuUsesEflags,  // FCMOVNB
    /* /1 C8-CF */ FpuUsesEflags,  // FCMOVNE
    /* /2 D0-D7 */ FpuUsesEflags,  // FCMOVNBE
    /* /3 D8-DF */ FpuUsesEflags,  // FCMOVNU
    /* /4 E0-E7 */ FpuGroupDBE0,   // FNCLEX FNINIT
    /* /5 E8-EF */ FpuUsesEflags,  // FUCOMI ST(i)
    /* /6 F0-F7 */ FpuUsesEflags,  // FCOMI ST(i)
    /* /7 F8-FF */ Nothing,        // -
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterDD = {
    /* /0 C0-C7 */ FreeSt,            // FFREE ST(i)
    /* /1 C8-CF */ ExchangeSt,        // FXCH ST(i)
    /* /2 D0-D7 */ StoreSt<false>,    // FST ST(i)
    /* /3 D8-DF */ StoreSt<true>,     // FSTP ST(i)
    /* /4 E0-E7 */ CompareSt<false>,  // FUCOM ST(i)
    /* /5 E8-EF */ CompareSt<true>,   // FUCOMP ST(i)
    /* /6 F0-F7 */ Nothing,           // -
    /* /7 F8-FF */ Nothing,           // -
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterDF = {
    /* /0 C0-C7 */ FreeStAndPop,   // FFREEP ST(i)
    /* /1 C8-CF */ ExchangeSt,     // FXCH ST(i)
    /* /2 D0-D7 */ StoreSt<true>,  // FSTP ST(i)
    /* /3 D8-DF */ StoreSt<true>,  // FSTP ST(i)
    /* /4 E0-E7 */ StatusToAxRow,  // FNSTSW AX
    /* /5 E8-EF */ FpuUsesEflags,  // FUCOMIP ST(i)
    /* /6 F0-F7 */ FpuUsesEflags,  // FCOMIP ST(i)
    /* /7 F8-FF */ Nothing,        // -
};
// clang-format on
