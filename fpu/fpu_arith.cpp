// The two-operand escapes D8, DA, DC and DE: add, multiply, subtract and
// divide in both directions, and their compare rows.
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

constexpr uint32_t Reg(uint32_t modrm) { return (modrm >> 3) & 7; }
constexpr int32_t Rm(uint32_t modrm) { return static_cast<int32_t>(modrm & 7); }

bool IsCompareRow(uint32_t reg) { return reg == 2 || reg == 3; }

// Register forms of DC and DE: the result goes to ST(i).
void CombineIntoSt(FpuState& fpu, uint32_t reg, int32_t i) {
  double& target = FpuSt(fpu, i);
  target = FpuCombine(reg, FpuSt(fpu, 0), target);
}

}  // namespace

double FpuCombine(uint32_t reg, double st0, double x) {
  switch (reg) {
    case 0: return st0 + x;
    case 1: return st0 * x;
    case 4: return st0 - x;
    case 5: return x - st0;
    case 6: return st0 / x;
    case 7: return x / st0;
    default: return st0;  // 2 and 3 are the compare rows and never come here
  }
}

void FpuOperandArith(CpuState& cpu, uint32_t reg) {
  FpuState& fpu = cpu.Fpu;
  reg &= 7;
  if (IsCompareRow(reg)) {
    FpuCompare(fpu, fpu.top, FpuOperandSlot);
    if (reg == 3) FpuPop(fpu);
    return;
  }
  double& st0 = FpuSt(fpu, 0);
  st0 = FpuCombine(reg, st0, fpu.regs[FpuOperandSlot]);
}

// Memory forms: convert the operand into the slot, then the shared rows.

void FpuMemoryD8(CpuState& cpu, uint32_t modrm, uint32_t address) {
  cpu.Fpu.regs[FpuOperandSlot] = FpuReadReal32(address);
  FpuOperandArith(cpu, Reg(modrm));
}

void FpuMemoryDA(CpuState& cpu, uint32_t modrm, uint32_t address) {
  cpu.Fpu.regs[FpuOperandSlot] = FpuReadInt32(address);
  FpuOperandArith(cpu, Reg(modrm));
}

void FpuMemoryDC(CpuState& cpu, uint32_t modrm, uint32_t address) {
  FpuSetBits(cpu.Fpu.regs[FpuOperandSlot], FpuRead64(address));
  FpuOperandArith(cpu, Reg(modrm));
}

void FpuMemoryDE(CpuState& cpu, uint32_t modrm, uint32_t address) {
  cpu.Fpu.regs[FpuOperandSlot] = FpuReadInt16(address);
  FpuOperandArith(cpu, Reg(modrm));
}

// Register forms.

void FpuRegisterD8(CpuState& cpu, uint32_t modrm, uint32_t) {
  FpuState& fpu = cpu.Fpu;
  const uint32_t reg = Reg(modrm);
  const int32_t i = Rm(modrm);
  if (IsCompareRow(reg)) {
    FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, i));
    if (reg == 3) FpuPop(fpu);
    return;
  }
  double& st0 = FpuSt(fpu, 0);
  st0 = FpuCombine(reg, st0, FpuSt(fpu, i));
}

void FpuRegisterDC(CpuState& cpu, uint32_t modrm, uint32_t) {
  FpuState& fpu = cpu.Fpu;
  const uint32_t reg = Reg(modrm);
  const int32_t i = Rm(modrm);
  if (IsCompareRow(reg)) {  // DC D0-DF: the older aliases of FCOM and FCOMP
    FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, i));
    if (reg == 3) FpuPop(fpu);
    return;
  }
  CombineIntoSt(fpu, reg, i);
}

void FpuRegisterDE(CpuState& cpu, uint32_t modrm, uint32_t) {
  FpuState& fpu = cpu.Fpu;
  const uint32_t reg = Reg(modrm);
  const int32_t i = Rm(modrm);
  if (reg == 2) {  // DE D0-D7: compare and pop
    FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, i));
    FpuPop(fpu);
    return;
  }
  if (reg == 3) {  // DE D9 is FCOMPP; the rest of the row only pops
    if (i == 1) {
      FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, 1));
      FpuPop(fpu);
    }
    FpuPop(fpu);
    return;
  }
  CombineIntoSt(fpu, reg, i);  // FADDP FMULP FSUBRP FSUBP FDIVRP FDIVP
  FpuPop(fpu);
}

// DA register forms are the P6 conditional moves, which this unit does not
// have, except DA E9: FUCOMPP, a 387 instruction that compilers emit for
// ordinary comparisons, so it compares ST0 with ST1 and pops twice.
void FpuRegisterDA(CpuState& cpu, uint32_t modrm, uint32_t) {
  if (modrm != 0xE9) return;
  FpuState& fpu = cpu.Fpu;
  FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, 1));
  FpuPop(fpu);
  FpuPop(fpu);
}
