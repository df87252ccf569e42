// The floating-point C guest programs against their native builds, run
// natively under the double-precision control word (the runner is the
// folder harness's).
#include "checksum_program_test.h"

namespace {

// One row per program in programs/; each is built at -O0 and -O2.
// clang-format off
const ChecksumProgram Programs[] = {
    {"arithmetic", "add, subtract, multiply and divide in every x87 form clang uses; sums and Newton iterations"},
    {"compare", "FUCOM, FUCOMP, FUCOMPP, FNSTSW AX and SAHF; signed zeros, neighbours, a sort"},
    {"convert", "C casts through FNSTCW/FLDCW and FISTP, FILD of 32- and 64-bit integers, FST m32"},
    {"mandelbrot", "a tight loop of multiplies and adds with an escape compare"},
    {"trigonometry", "FSQRT, FSIN and FCOS"},
};
// clang-format on

CHECKSUM_PROGRAM_TESTS(Fpu, Programs);

}  // namespace
