// The floating-point C guest programs against their checksums, which are
// the x87's under the double-precision control word on any host (the runner
// is the folder harness's).
#include "checksum_program_test.h"

namespace {

// One row per program in programs/: its checksum at -O0 and at -O2, what it
// exercises.
// clang-format off
constexpr ChecksumProgram Programs[] = {
    {"arithmetic",   0xb6c5eae0, "add, subtract, multiply and divide in every x87 form clang uses; sums and Newton iterations"},
    {"compare",      0x5617dc8a, "FUCOM, FUCOMP, FUCOMPP, FNSTSW AX and SAHF; signed zeros, neighbours, a sort"},
    {"convert",      0x942569e4, "C casts through FNSTCW/FLDCW and FISTP, FILD of 32- and 64-bit integers, FST m32"},
    {"mandelbrot",   0x2783cbed, "a tight loop of multiplies and adds with an escape compare"},
    {"trigonometry", 0x3dcd51e1, "FSQRT, FSIN and FCOS"},
};
// clang-format on

CHECKSUM_PROGRAM_TESTS(Fpu, Programs);

}  // namespace
