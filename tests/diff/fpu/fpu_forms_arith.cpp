// Arithmetic and the single-operand operations that the emulation computes
// exactly as the hardware does under double precision: add, multiply,
// subtract and divide in both directions (register forms of D8, DC and DE,
// memory forms with 32- and 64-bit reals and 16- and 32-bit integers), and
// FSQRT, FCHS, FABS, FRNDINT, the remainders and FXTRACT.
//
// Arithmetic runs under rounding to nearest only: the emulation rounds every
// result to nearest whatever the rounding control says, the hardware obeys
// it. FRNDINT is the exception: it honours the rounding control in both.
#include <cmath>

#include "tests/diff/fpu/fpu_forms.h"

namespace {

using enum MemKind;
using enum Domain;
using enum Rounding;
using enum StatusStore;

// A quotient by zero is an infinity and 0/0 the default NaN: outside the
// normal range these tables compare. The dividend's zero goes with it, for
// simplicity; 0/x is exact in both.
const char* ZeroInDivision(const FpuCase& c) {
  for (int k = 0; k < c.form->stackIn; ++k)
    if (c.stack[k] == 0) return "zero operand of a division";
  if (c.form->mem != NoMemory && MemoryValue(c) == 0) return "zero operand of a division";
  return nullptr;
}

// The emulation's FRNDINT goes through a 64-bit integer and so gives +0.0
// where the hardware keeps the sign of a negative value rounded to zero.
const char* NegativeRoundedToZero(const FpuCase& c) {
  double v = c.stack[0];
  double rounded;
  // clang-format off
  switch ((c.controlWord >> 10) & 3) {
    case 0: rounded = std::nearbyint(v); break;
    case 1: rounded = std::floor(v); break;
    case 2: rounded = std::ceil(v); break;
    default: rounded = std::trunc(v); break;
  }
  // clang-format on
  return std::signbit(v) && rounded == 0 ? "FRNDINT of a negative value that rounds to zero gives +0.0" : nullptr;
}

// FPREM and FPREM1 reduce by at most 2^63 per run on the hardware, which
// then sets C2 and leaves a partial remainder; the emulation reduces at
// once. A zero divisor is invalid, a flag the emulation never raises.
const char* PartialOrInvalidReduction(const FpuCase& c) {
  if (c.stack[1] == 0) return "zero divisor";
  if (c.stack[0] != 0 && std::ilogb(c.stack[0]) - std::ilogb(c.stack[1]) >= 63) return "partial reduction";
  return nullptr;
}

// FXTRACT of a zero raises the divide-by-zero flag.
const char* ZeroExtracted(const FpuCase& c) { return c.stack[0] == 0 ? "FXTRACT of zero" : nullptr; }

// clang-format off
const FpuForm Rows[] = {
    // name                bytes      in/out mem      stack     memory    rounding status  status mask
    // D8 register forms: ST(0) <- ST(0) op ST(i)
    {"fadd st0, st1",      "D8 C1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fadd st0, st0",      "D8 C0",   1, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fmul st0, st3",      "D8 CB",   4, 4, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsub st0, st1",      "D8 E1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsubr st0, st2",     "D8 EA",   3, 3, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fdiv st0, st1",      "D8 F1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fdivr st0, st7",     "D8 FF",   8, 8, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    // DC register forms: ST(i) <- ST(i) op ST(0), subtract and divide the x87 way round
    {"fadd st1, st0",      "DC C1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fmul st2, st0",      "DC CA",   3, 3, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsubr st1, st0",     "DC E1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsub st1, st0",      "DC E9",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fdivr st1, st0",     "DC F1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fdiv st5, st0",      "DC FD",   6, 6, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fadd st0, st0 (dc)", "DC C0",   1, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    // DE register forms: as DC, then pop
    {"faddp st1, st0",     "DE C1",   2, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fmulp st3, st0",     "DE CB",   4, 3, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsubrp st1, st0",    "DE E1",   2, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fsubp st2, st0",     "DE EA",   3, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded},
    {"fdivrp st1, st0",    "DE F1",   2, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fdivp st1, st0",     "DE F9",   2, 1, NoMemory, Wide,     Unused,   Nearest, Memory, StatusRounded, ZeroInDivision},
    // D8 memory forms, 32-bit real
    {"fadd m32",           "D8 05 m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded},
    {"fmul m32",           "D8 0D m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded},
    {"fsub m32",           "D8 25 m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded},
    {"fsubr m32",          "D8 2D m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded},
    {"fdiv m32",           "D8 35 m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fdivr m32",          "D8 3D m", 1, 1, Real32,   Wide,     Single,   Nearest, Memory, StatusRounded, ZeroInDivision},
    // DC memory forms, 64-bit real
    {"fadd m64",           "DC 05 m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded},
    {"fmul m64",           "DC 0D m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded},
    {"fsub m64",           "DC 25 m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded},
    {"fsubr m64",          "DC 2D m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded},
    {"fdiv m64",           "DC 35 m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fdivr m64",          "DC 3D m", 1, 1, Real64,   Wide,     Wide,     Nearest, Memory, StatusRounded, ZeroInDivision},
    // DA memory forms, 32-bit integer
    {"fiadd m32",          "DA 05 m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded},
    {"fimul m32",          "DA 0D m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded},
    {"fisub m32",          "DA 25 m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded},
    {"fisubr m32",         "DA 2D m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded},
    {"fidiv m32",          "DA 35 m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fidivr m32",         "DA 3D m", 1, 1, Int32,    Wide,     AnyInt32, Nearest, Memory, StatusRounded, ZeroInDivision},
    // DE memory forms, 16-bit integer
    {"fiadd m16",          "DE 05 m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded},
    {"fimul m16",          "DE 0D m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded},
    {"fisub m16",          "DE 25 m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded},
    {"fisubr m16",         "DE 2D m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded},
    {"fidiv m16",          "DE 35 m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded, ZeroInDivision},
    {"fidivr m16",         "DE 3D m", 1, 1, Int16,    Wide,     AnyInt16, Nearest, Memory, StatusRounded, ZeroInDivision},
    // Single-operand operations
    {"fsqrt",              "D9 FA",   2, 2, NoMemory, Positive, Unused,   Nearest, Memory, StatusRounded},
    {"fchs",               "D9 E0",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusExact},
    {"fabs",               "D9 E1",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusExact},
    {"frndint",            "D9 FC",   2, 2, NoMemory, Fraction, Unused,   All,     Memory, StatusRounded, NegativeRoundedToZero},
    // Short chains as compilers emit them: a Horner step, and |a - b*b|
    {"fmul st0, st1; fadd st0, st2",        "D8 C9 D8 C2",             3, 3, NoMemory, Wide, Unused, Nearest, Memory, StatusRounded},
    {"fld st1; fmul st0, st0; fsubp; fabs", "D9 C1 D8 C8 DE E9 D9 E1", 2, 2, NoMemory, Wide, Unused, Nearest, Memory, StatusRounded},
    // ST(0) * 2^n, n = ST(1) truncated toward zero: exact in both
    {"fscale",             "D9 FD",   2, 2, NoMemory, Scale,    Unused,   Nearest, Memory, StatusRounded},
    // With valid registers and normal or zero values the emulation's three
    // classes are the hardware's: normal, zero, and C1 the sign
    {"fxam",               "D9 E5",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusAll},
    // Remainders are exact, and C0 C1 C3 hold the quotient's low bits
    {"fprem",              "D9 F8",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusAll, PartialOrInvalidReduction},
    {"fprem1",             "D9 F5",   2, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusAll, PartialOrInvalidReduction},
    // Exponent and significand are exact
    {"fxtract",            "D9 F4",   1, 2, NoMemory, Wide,     Unused,   Nearest, Memory, StatusExact, ZeroExtracted},
};
// clang-format on

}  // namespace

const std::span<const FpuForm> ArithmeticForms(Rows);
