// The compares of ordered operands, status word read with FNSTSW AX: FCOM,
// FCOMP, FCOMPP, FUCOM, FUCOMP, FUCOMPP, FICOM, FICOMP and FTST.
//
// Left out by design: NaN operands (the emulation's ordinary IEEE tests
// report "greater" where the hardware reports unordered) and empty registers
// (the hardware also flags a stack fault, which the emulation never does).
#include "tests/diff/fpu/fpu_forms.h"

namespace {

using enum MemKind;
using enum Domain;
using enum Rounding;
using enum StatusStore;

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
};
// clang-format on

}  // namespace

const std::span<const FpuForm> CompareForms(Rows);
