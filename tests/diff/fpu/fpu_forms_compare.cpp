// The compares of ordered operands, status word read with FNSTSW AX: FCOM,
// FCOMP, FCOMPP, FUCOM, FUCOMP, FUCOMPP, FICOM, FICOMP and FTST; and into
// EFLAGS, from any status flags: FCOMI, FUCOMI, FCOMIP and FUCOMIP.
//
// Quiet NaNs are unordered for all of them; FCOM and FCOMI also raise the
// invalid-operation flag, which the emulation never does, so that bit is
// not compared in their NaN rows. Left out by design: signalling NaNs (the
// same flag for every compare) and empty registers (the hardware also flags
// a stack fault, which the emulation never does).
#include "tests/diff/fpu/fpu_forms.h"

namespace {

using enum MemKind;
using enum Domain;
using enum Rounding;
using enum StatusStore;
using enum EflagsUse;

// clang-format off
const FpuForm Rows[] = {
    // name        bytes      in/out mem      stack    memory   rounding status status mask
    {"fcom st1",   "D8 D1",   2, 2, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fcom st3",   "D8 D3",   4, 4, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fcomp st1",  "D8 D9",   2, 1, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fcompp",     "DE D9",   3, 1, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fucom st1",  "DD E1",   2, 2, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fucom st2",  "DD E2",   3, 3, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fucomp st1", "DD E9",   2, 1, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fucompp",    "DA E9",   3, 1, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    {"fcom m32",   "D8 15 m", 1, 1, Real32,   Compare, Compare, Nearest, ViaAx, StatusAll},
    {"fcomp m32",  "D8 1D m", 2, 1, Real32,   Compare, Compare, Nearest, ViaAx, StatusAll},
    {"fcom m64",   "DC 15 m", 1, 1, Real64,   Compare, Compare, Nearest, ViaAx, StatusAll},
    {"fcomp m64",  "DC 1D m", 2, 1, Real64,   Compare, Compare, Nearest, ViaAx, StatusAll},
    {"ficom m16",  "DE 15 m", 1, 1, Int16,    Compare, Compare, Nearest, ViaAx, StatusAll},
    {"ficomp m16", "DE 1D m", 2, 1, Int16,    Compare, Compare, Nearest, ViaAx, StatusAll},
    {"ficom m32",  "DA 15 m", 1, 1, Int32,    Compare, Compare, Nearest, ViaAx, StatusAll},
    {"ficomp m32", "DA 1D m", 2, 1, Int32,    Compare, Compare, Nearest, ViaAx, StatusAll},
    {"ftst",       "D9 E4",   1, 1, NoMemory, Compare, Unused,  Nearest, ViaAx, StatusAll},
    // Into EFLAGS: C0, C2 and C3 stay as they were, C1 is cleared
    {"fcomi st1",                "DB F1",       2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fcomi st3",                "DB F3",       4, 4, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomi st1",               "DB E9",       2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomi st2",               "DB EA",       3, 3, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fcomip st1",               "DF F1",       2, 1, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fcomip st2",               "DF F2",       3, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomip st1",              "DF E9",       2, 1, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomip st3",              "DF EB",       4, 3, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    // The condition codes of an FCOM survive the FCOMI after it
    {"fcom st2, fcomi st1",      "D8 D2 DB F1", 3, 3, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    // The selections compilers make of two values: the smaller, the larger
    {"fucomi st1, fcmovnbe st1", "DB E9 DB D1", 2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fcomi st1, fcmovb st1",    "DB F1 DA C1", 2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomi st1, fcmovbe st1",  "DB E9 DA D1", 2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    // Quiet NaNs
    {"fucom st1, quiet NaNs",    "DD E1",       2, 2, NoMemory, CompareNaN, Unused, Nearest, ViaAx, StatusAll},
    {"fucomp st1, quiet NaNs",   "DD E9",       2, 1, NoMemory, CompareNaN, Unused, Nearest, ViaAx, StatusAll},
    {"fucompp, quiet NaNs",      "DA E9",       3, 1, NoMemory, CompareNaN, Unused, Nearest, ViaAx, StatusAll},
    {"fcom st1, quiet NaNs",     "D8 D1",       2, 2, NoMemory, CompareNaN, Unused, Nearest, ViaAx, StatusAllButInvalid},
    {"fucomi st1, quiet NaNs",   "DB E9",       2, 2, NoMemory, CompareNaN, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomip st1, quiet NaNs",  "DF E9",       2, 1, NoMemory, CompareNaN, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},
    {"fucomip st0, quiet NaNs",  "DF E8",       2, 1, NoMemory, CompareNaN, Unused, Nearest, Memory, StatusAll, nullptr, WithEflags},  // isnan
    {"fcomi st1, quiet NaNs",    "DB F1",       2, 2, NoMemory, CompareNaN, Unused, Nearest, Memory, StatusAllButInvalid, nullptr, WithEflags},
    {"fcomip st2, quiet NaNs",   "DF F2",       3, 2, NoMemory, CompareNaN, Unused, Nearest, Memory, StatusAllButInvalid, nullptr, WithEflags},
};
// clang-format on

}  // namespace

const std::span<const FpuForm> CompareForms(Rows);
