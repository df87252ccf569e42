// The two-operand escapes D8, DA, DC and DE: add, multiply, subtract and
// divide in both directions, and their compare rows. Each row entry is its
// own function, made from a template on the operand format and reg.
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

// The memory operand of each escape, converted into the operand slot.
enum class Operand { Real32, Int32, Real64, Int16 };

template <Operand Format>
void LoadOperand(FpuState& fpu, uint32_t address) {
  double& slot = fpu.regs[FpuOperandSlot];
  if constexpr (Format == Operand::Real32) slot = FpuWidenReal32(MemRead32(address));  // not a NaN
  if constexpr (Format == Operand::Int32) slot = FpuReadInt32(address);
  if constexpr (Format == Operand::Real64) {
    // The bits unchanged, copied as a double, which the compilers keep in a
    // floating-point register for the arithmetic (as bits they do not).
    double value;
    std::memcpy(&value, GuestPointer(address), 8);
    slot = value;
  }
  if constexpr (Format == Operand::Int16) slot = FpuReadInt16(address);
}

// FpuOperandArith for one reg: ST0 with the operand slot.
template <uint32_t Reg>
void SlotArith(FpuState& fpu) {
  if constexpr (Reg == 2 || Reg == 3) {
    FpuCompare(fpu, fpu.top, FpuOperandSlot);
    if constexpr (Reg == 3) FpuDiscardTop(fpu);
  } else {
    FpuArith<Reg, false>(fpu, fpu.top, FpuOperandSlot);
  }
}

// clang-format off
constexpr void (*SlotRows[8])(FpuState& fpu) = {
    SlotArith<0>, SlotArith<1>, SlotArith<2>, SlotArith<3>, SlotArith<4>, SlotArith<5>, SlotArith<6>, SlotArith<7>,
};
// clang-format on

// Memory forms: the operand into the slot, then ST0 with it. A 32-bit NaN
// operand takes the way out of line, which keeps it signalling.
template <Operand Format, uint32_t Reg>
void MemoryArith(FpuState& fpu, uint32_t, uint32_t address) {
  if constexpr (Format == Operand::Real32) {
    const uint32_t bits = MemRead32(address);
    if (FpuIsNaN32(bits)) [[unlikely]]
      return FpuOperandArithNaN32(fpu, bits, Reg);
  }
  LoadOperand<Format>(fpu, address);
  SlotArith<Reg>(fpu);
}

// D8 register forms: the result goes to ST0.
template <uint32_t Reg>
void ArithIntoSt0(FpuState& fpu, uint32_t modrm, uint32_t) {
  FpuArith<Reg, false>(fpu, fpu.top, FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7)));
}

// DC and DE register forms: the result goes to ST(i); DE then pops.
template <uint32_t Reg, bool Pop>
void ArithIntoSt(FpuState& fpu, uint32_t modrm, uint32_t) {
  const int32_t target = FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7));
  FpuArith<Reg, Pop>(fpu, target, target);
}

template <bool Pop>
void CompareSt(FpuState& fpu, uint32_t modrm, uint32_t) {
  FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7)));
  if constexpr (Pop) FpuDiscardTop(fpu);
}

// DE D9 is FCOMPP; the rest of the row only pops.
void ComparePopTwiceRow(FpuState& fpu, uint32_t modrm, uint32_t) {
  if ((modrm & 7) == 1) {
    FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, 1));
    FpuDiscardTop(fpu);
  }
  FpuDiscardTop(fpu);
}

void Nothing(FpuState&, uint32_t, uint32_t) {}

// DA register forms are the P6 conditional moves, which the interpreter
// carries out, and DA E9: FUCOMPP, a 387 instruction that compilers emit for
// ordinary comparisons, so it compares ST0 with ST1 and pops twice.
void UnorderedComparePopTwice(FpuState& fpu, uint32_t modrm, uint32_t) {
  if (modrm != 0xE9) return;
  FpuCompare(fpu, fpu.top, FpuStackIndex(fpu, 1));
  FpuDiscardTop(fpu);
  FpuDiscardTop(fpu);
}

}  // namespace

void FpuOperandArith(FpuState& fpu, uint32_t reg) { SlotRows[reg & 7](fpu); }

// D8: a 32-bit real operand.
// clang-format off
extern const FpuRow FpuMemoryD8 = {
    /* /0 */ MemoryArith<Operand::Real32, 0>,  // FADD
    /* /1 */ MemoryArith<Operand::Real32, 1>,  // FMUL
    /* /2 */ MemoryArith<Operand::Real32, 2>,  // FCOM
    /* /3 */ MemoryArith<Operand::Real32, 3>,  // FCOMP
    /* /4 */ MemoryArith<Operand::Real32, 4>,  // FSUB
    /* /5 */ MemoryArith<Operand::Real32, 5>,  // FSUBR
    /* /6 */ MemoryArith<Operand::Real32, 6>,  // FDIV
    /* /7 */ MemoryArith<Operand::Real32, 7>,  // FDIVR
};
// clang-format on

// DA: a 32-bit integer operand.
// clang-format off
extern const FpuRow FpuMemoryDA = {
    /* /0 */ MemoryArith<Operand::Int32, 0>,  // FIADD
    /* /1 */ MemoryArith<Operand::Int32, 1>,  // FIMUL
    /* /2 */ MemoryArith<Operand::Int32, 2>,  // FICOM
    /* /3 */ MemoryArith<Operand::Int32, 3>,  // FICOMP
    /* /4 */ MemoryArith<Operand::Int32, 4>,  // FISUB
    /* /5 */ MemoryArith<Operand::Int32, 5>,  // FISUBR
    /* /6 */ MemoryArith<Operand::Int32, 6>,  // FIDIV
    /* /7 */ MemoryArith<Operand::Int32, 7>,  // FIDIVR
};
// clang-format on

// DC: a 64-bit real operand.
// clang-format off
extern const FpuRow FpuMemoryDC = {
    /* /0 */ MemoryArith<Operand::Real64, 0>,  // FADD
    /* /1 */ MemoryArith<Operand::Real64, 1>,  // FMUL
    /* /2 */ MemoryArith<Operand::Real64, 2>,  // FCOM
    /* /3 */ MemoryArith<Operand::Real64, 3>,  // FCOMP
    /* /4 */ MemoryArith<Operand::Real64, 4>,  // FSUB
    /* /5 */ MemoryArith<Operand::Real64, 5>,  // FSUBR
    /* /6 */ MemoryArith<Operand::Real64, 6>,  // FDIV
    /* /7 */ MemoryArith<Operand::Real64, 7>,  // FDIVR
};
// clang-format on

// DE: a 16-bit integer operand.
// clang-format off
extern const FpuRow FpuMemoryDE = {
    /* /0 */ MemoryArith<Operand::Int16, 0>,  // FIADD
    /* /1 */ MemoryArith<Operand::Int16, 1>,  // FIMUL
    /* /2 */ MemoryArith<Operand::Int16, 2>,  // FICOM
    /* /3 */ MemoryArith<Operand::Int16, 3>,  // FICOMP
    /* /4 */ MemoryArith<Operand::Int16, 4>,  // FISUB
    /* /5 */ MemoryArith<Operand::Int16, 5>,  // FISUBR
    /* /6 */ MemoryArith<Operand::Int16, 6>,  // FIDIV
    /* /7 */ MemoryArith<Operand::Int16, 7>,  // FIDIVR
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterD8 = {
    /* /0 C0-C7 */ ArithIntoSt0<0>,   // ST0 <- ST0 + ST(i)
    /* /1 C8-CF */ ArithIntoSt0<1>,   // ST0 <- ST0 * ST(i)
    /* /2 D0-D7 */ CompareSt<false>,  // FCOM ST(i)
    /* /3 D8-DF */ CompareSt<true>,   // FCOMP ST(i)
    /* /4 E0-E7 */ ArithIntoSt0<4>,   // ST0 <- ST0 - ST(i)
    /* /5 E8-EF */ ArithIntoSt0<5>,   // ST0 <- ST(i) - ST0
    /* /6 F0-F7 */ ArithIntoSt0<6>,   // ST0 <- ST0 / ST(i)
    /* /7 F8-FF */ ArithIntoSt0<7>,   // ST0 <- ST(i) / ST0
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterDA = {
    /* /0 C0-C7 */ FpuUsesEflags,             // FCMOVB
    /* /1 C8-CF */ FpuUsesEflags,             // FCMOVE
    /* /2 D0-D7 */ FpuUsesEflags,             // FCMOVBE
    /* /3 D8-DF */ FpuUsesEflags,             // FCMOVU
    /* /4 E0-E7 */ Nothing,                   // -
    /* /5 E8-EF */ UnorderedComparePopTwice,  // E9 FUCOMPP, the rest -
    /* /6 F0-F7 */ Nothing,                   // -
    /* /7 F8-FF */ Nothing,                   // -
};
// clang-format on

// DC D0-DF are the older aliases of FCOM and FCOMP.
// clang-format off
extern const FpuRow FpuRegisterDC = {
    /* /0 C0-C7 */ ArithIntoSt<0, false>,  // ST(i) <- ST(i) + ST0
    /* /1 C8-CF */ ArithIntoSt<1, false>,  // ST(i) <- ST(i) * ST0
    /* /2 D0-D7 */ CompareSt<false>,       // compare ST0, ST(i)
    /* /3 D8-DF */ CompareSt<true>,        // compare, pop
    /* /4 E0-E7 */ ArithIntoSt<4, false>,  // ST(i) <- ST0 - ST(i)
    /* /5 E8-EF */ ArithIntoSt<5, false>,  // ST(i) <- ST(i) - ST0
    /* /6 F0-F7 */ ArithIntoSt<6, false>,  // ST(i) <- ST0 / ST(i)
    /* /7 F8-FF */ ArithIntoSt<7, false>,  // ST(i) <- ST(i) / ST0
};
// clang-format on

// clang-format off
extern const FpuRow FpuRegisterDE = {
    /* /0 C0-C7 */ ArithIntoSt<0, true>,  // FADDP
    /* /1 C8-CF */ ArithIntoSt<1, true>,  // FMULP
    /* /2 D0-D7 */ CompareSt<true>,       // compare, pop
    /* /3 D8-DF */ ComparePopTwiceRow,    // D9 FCOMPP; other i: pop only
    /* /4 E0-E7 */ ArithIntoSt<4, true>,  // FSUBRP
    /* /5 E8-EF */ ArithIntoSt<5, true>,  // FSUBP
    /* /6 F0-F7 */ ArithIntoSt<6, true>,  // FDIVRP
    /* /7 F8-FF */ ArithIntoSt<7, true>,  // FDIVP
};
// clang-format on
