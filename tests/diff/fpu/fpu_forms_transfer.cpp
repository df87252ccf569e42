// Loads, stores and register moves: 32-, 64- and 80-bit reals, 16-, 32- and
// 64-bit integers (the integer stores under every rounding control), FLD
// ST(i), FST and FSTP ST(i), FXCH, and FCMOVcc from any status flags.
#include <cmath>

#include "tests/diff/fpu/fpu_forms.h"

namespace {

using enum MemKind;
using enum Domain;
using enum Rounding;
using enum StatusStore;
using enum EflagsUse;

// The emulation writes a zero with the exponent 0x3C00 and the integer bit
// set (it adds the bias difference without looking at the value), the
// hardware a true zero; loading either back gives the same zero.
const char* ZeroToReal80(const FpuCase& c) {
  return c.stack[0] == 0 ? "FSTP m80 of a zero writes exponent 0x3C00" : nullptr;
}

// The emulation counts -0.0 as not negative and writes a plain zero; the
// hardware sets the sign byte.
const char* NegativeZeroToBcd(const FpuCase& c) {
  return c.stack[0] == 0 && std::signbit(c.stack[0]) ? "FBSTP of -0.0 writes no sign" : nullptr;
}

// clang-format off
const FpuForm Rows[] = {
    // name            bytes      in/out mem      stack        memory       rounding status  status mask
    // Real loads: exact, so any rounding control
    {"fld m32",        "D9 05 m", 0, 1, Real32,   Unused,      Single,      All,     Memory, StatusExact},
    {"fld m64",        "DD 05 m", 1, 2, Real64,   Wide,        Wide,        All,     Memory, StatusExact},
    // Only 80-bit images of doubles: the emulation drops the low eleven
    // significand bits, the hardware keeps them until the FSTP m64 rounds.
    {"fld m80",        "DB 2D m", 0, 1, Real80,   Unused,      Real80Image, All,     Memory, StatusExact},
    // Real stores. Narrowing runs under rounding to nearest only: the
    // emulation always rounds to nearest, the hardware by the control word.
    {"fst m32",        "D9 15 m", 1, 1, Real32,   SingleRange, Unused,      Nearest, Memory, StatusRounded},
    {"fstp m32",       "D9 1D m", 2, 1, Real32,   SingleRange, Unused,      Nearest, Memory, StatusRounded},
    {"fst m64",        "DD 15 m", 1, 1, Real64,   Wide,        Unused,      All,     Memory, StatusExact},
    {"fstp m64",       "DD 1D m", 2, 1, Real64,   Wide,        Unused,      All,     Memory, StatusExact},
    {"fstp m80",       "DB 3D m", 2, 1, Real80,   Wide,        Unused,      All,     Memory, StatusExact,  ZeroToReal80},
    // Integer loads: exact up to 53 bits. Wider 64-bit integers round at the
    // FSTP m64 after the load, which the hardware does by the control word
    // and the emulation (rounding in FILD already) to nearest.
    {"fild m16",       "DF 05 m", 1, 2, Int16,    Wide,        AnyInt16,    All,     Memory, StatusExact},
    {"fild m32",       "DB 05 m", 0, 1, Int32,    Unused,      AnyInt32,    All,     Memory, StatusExact},
    {"fild m64",       "DF 2D m", 0, 1, Int64,    Unused,      AnyInt64,    Nearest, Memory, StatusExact},
    {"fild m64 exact", "DF 2D m", 0, 1, Int64,    Unused,      ExactInt64,  All,     Memory, StatusExact},
    // Integer stores under each rounding control, values whose rounding fits
    // the format (out of range the hardware writes the integer indefinite,
    // the emulation something of its own).
    {"fist m16",       "DF 15 m", 1, 1, Int16,    Fist16,      Unused,      All,     Memory, StatusRounded},
    {"fistp m16",      "DF 1D m", 2, 1, Int16,    Fist16,      Unused,      All,     Memory, StatusRounded},
    {"fist m32",       "DB 15 m", 1, 1, Int32,    Fist32,      Unused,      All,     Memory, StatusRounded},
    {"fistp m32",      "DB 1D m", 2, 1, Int32,    Fist32,      Unused,      All,     Memory, StatusRounded},
    {"fistp m64",      "DF 3D m", 2, 1, Int64,    Fist64,      Unused,      All,     Memory, StatusRounded},
    // FBSTP of integers: the emulation drops a fraction where the hardware
    // rounds it by the control word
    {"fbstp",          "DF 35 m", 2, 1, Bcd80,    Integral,    Unused,      All,     Memory, StatusExact, NegativeZeroToBcd},
    // Constants, the double nearest to each: the hardware rounds its 64-bit
    // constant by the control word, so only under rounding to nearest
    {"fld1",           "D9 E8",   1, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fldl2t",         "D9 E9",   0, 1, NoMemory, Unused,      Unused,      Nearest, Memory, StatusExact},
    {"fldl2e",         "D9 EA",   0, 1, NoMemory, Unused,      Unused,      Nearest, Memory, StatusExact},
    {"fldpi",          "D9 EB",   0, 1, NoMemory, Unused,      Unused,      Nearest, Memory, StatusExact},
    {"fldlg2",         "D9 EC",   0, 1, NoMemory, Unused,      Unused,      Nearest, Memory, StatusExact},
    {"fldln2",         "D9 ED",   0, 1, NoMemory, Unused,      Unused,      Nearest, Memory, StatusExact},
    {"fldz",           "D9 EE",   1, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    // The control word as loaded: the values loaded here have no reserved
    // bit that the hardware would read back differently
    {"fnstcw",         "D9 3D m", 1, 1, Int16,    Wide,        Unused,      All,     Memory, StatusExact},
    // Register moves
    {"fld st0",        "D9 C0",   1, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fld st2",        "D9 C2",   3, 4, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fxch st1",       "D9 C9",   2, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fxch st6",       "D9 CE",   7, 7, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fst st2",        "DD D2",   3, 3, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fstp st1",       "DD D9",   3, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    {"fstp st0",       "DD D8",   2, 1, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact},
    // Conditional moves, by the flags loaded before them
    {"fcmovb st1",     "DA C1",   2, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmove st2",     "DA CA",   3, 3, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovbe st3",    "DA D3",   4, 4, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovu st1",     "DA D9",   2, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovnb st2",    "DB C2",   3, 3, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovne st1",    "DB C9",   2, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovnbe st1",   "DB D1",   2, 2, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
    {"fcmovnu st4",    "DB DC",   5, 5, NoMemory, Wide,        Unused,      Nearest, Memory, StatusExact, nullptr, WithEflags},
};
// clang-format on

}  // namespace

const std::span<const FpuForm> TransferForms(Rows);
