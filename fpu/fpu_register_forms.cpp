// Register forms of the escapes D9, DB, DD and DF: register moves, FFREE,
// the unordered compares, FNSTSW AX, and the D9 and DB groups. Moves copy
// bits, so payloads and signalling NaNs pass unchanged.
#include <utility>

#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

using RegisterOp = void (*)(CpuState& cpu, uint32_t rm);

void Nothing(CpuState&, uint32_t) {}

// FLD ST(i): the value is fetched before the push, so FLD ST(0) duplicates
// the top; the new top is valid whatever the tag of ST(i).
void LoadSt(CpuState& cpu, uint32_t rm) {
  FpuState& fpu = cpu.Fpu;
  FpuPushBits(fpu, FpuBits(FpuSt(fpu, static_cast<int32_t>(rm))));
}

void ExchangeSt(CpuState& cpu, uint32_t rm) {
  FpuState& fpu = cpu.Fpu;
  const int32_t top = fpu.top;
  const int32_t j = FpuStackIndex(fpu, static_cast<int32_t>(rm));
  const uint64_t topBits = FpuBits(fpu.regs[top]);
  FpuSetBits(fpu.regs[top], FpuBits(fpu.regs[j]));
  FpuSetBits(fpu.regs[j], topBits);
  std::swap(fpu.tags[top], fpu.tags[j]);
}

// FST ST(i) copies the tag with the value, so FSTP ST(0) just pops.
void StoreSt(CpuState& cpu, uint32_t rm) {
  FpuState& fpu = cpu.Fpu;
  const int32_t j = FpuStackIndex(fpu, static_cast<int32_t>(rm));
  fpu.tags[j] = fpu.tags[fpu.top];
  FpuSetBits(fpu.regs[j], FpuBits(fpu.regs[fpu.top]));
}

void StoreStPop(CpuState& cpu, uint32_t rm) {
  StoreSt(cpu, rm);
  FpuPop(cpu.Fpu);
}

void FreeSt(CpuState& cpu, uint32_t rm) { cpu.Fpu.tags[FpuStackIndex(cpu.Fpu, static_cast<int32_t>(rm))] = TagEmpty; }

void CompareSt(CpuState& cpu, uint32_t rm) {
  FpuCompare(cpu.Fpu, cpu.Fpu.top, FpuStackIndex(cpu.Fpu, static_cast<int32_t>(rm)));
}

void CompareStPop(CpuState& cpu, uint32_t rm) {
  CompareSt(cpu, rm);
  FpuPop(cpu.Fpu);
}

// DF E0 is FNSTSW AX; DF E1-E7 do nothing.
void StatusToAxRow(CpuState& cpu, uint32_t rm) {
  if (rm == 0) FpuStoreStatusToAx(cpu);
}

// One row per escape, indexed by reg; rm is ST(i) or the group member.
constexpr RegisterOp D9Register[8] = {
    /* /0 C0-C7 */ LoadSt,        // FLD ST(i)
    /* /1 C8-CF */ ExchangeSt,    // FXCH ST(i)
    /* /2 D0-D7 */ Nothing,       // - (FNOP)
    /* /3 D8-DF */ StoreStPop,    // FSTP ST(i)
    /* /4 E0-E7 */ FpuGroupD9E0,  // FCHS FABS FTST FXAM
    /* /5 E8-EF */ FpuGroupD9E8,  // constants
    /* /6 F0-F7 */ FpuGroupD9F0,  // F2XM1 FYL2X FPTAN FPATAN
    /* /7 F8-FF */ FpuGroupD9F8,  // FPREM FSQRT FSINCOS FRNDINT FSCALE FSIN FCOS
};

constexpr RegisterOp DBRegister[8] = {
    /* /0 C0-C7 */ Nothing,       // - (FCMOVNB)
    /* /1 C8-CF */ Nothing,       // - (FCMOVNE)
    /* /2 D0-D7 */ Nothing,       // - (FCMOVNBE)
    /* /3 D8-DF */ Nothing,       // - (FCMOVNU)
    /* /4 E0-E7 */ FpuGroupDBE0,  // FNCLEX FNINIT
    /* /5 E8-EF */ Nothing,       // - (FUCOMI)
    /* /6 F0-F7 */ Nothing,       // - (FCOMI)
    /* /7 F8-FF */ Nothing,       // -
};

constexpr RegisterOp DDRegister[8] = {
    /* /0 C0-C7 */ FreeSt,        // FFREE ST(i)
    /* /1 C8-CF */ ExchangeSt,    // FXCH ST(i)
    /* /2 D0-D7 */ StoreSt,       // FST ST(i)
    /* /3 D8-DF */ StoreStPop,    // FSTP ST(i)
    /* /4 E0-E7 */ CompareSt,     // FUCOM ST(i)
    /* /5 E8-EF */ CompareStPop,  // FUCOMP ST(i)
    /* /6 F0-F7 */ Nothing,       // -
    /* /7 F8-FF */ Nothing,       // -
};

constexpr RegisterOp DFRegister[8] = {
    /* /0 C0-C7 */ Nothing,        // - (FFREEP)
    /* /1 C8-CF */ ExchangeSt,     // FXCH ST(i)
    /* /2 D0-D7 */ StoreStPop,     // FSTP ST(i)
    /* /3 D8-DF */ StoreStPop,     // FSTP ST(i)
    /* /4 E0-E7 */ StatusToAxRow,  // FNSTSW AX
    /* /5 E8-EF */ Nothing,        // - (FUCOMIP)
    /* /6 F0-F7 */ Nothing,        // - (FCOMIP)
    /* /7 F8-FF */ Nothing,        // -
};

constexpr uint32_t Reg(uint32_t modrm) { return (modrm >> 3) & 7; }
constexpr uint32_t Rm(uint32_t modrm) { return modrm & 7; }

}  // namespace

void FpuRegisterD9(CpuState& cpu, uint32_t modrm, uint32_t) { D9Register[Reg(modrm)](cpu, Rm(modrm)); }
void FpuRegisterDB(CpuState& cpu, uint32_t modrm, uint32_t) { DBRegister[Reg(modrm)](cpu, Rm(modrm)); }
void FpuRegisterDD(CpuState& cpu, uint32_t modrm, uint32_t) { DDRegister[Reg(modrm)](cpu, Rm(modrm)); }
void FpuRegisterDF(CpuState& cpu, uint32_t modrm, uint32_t) { DFRegister[Reg(modrm)](cpu, Rm(modrm)); }
