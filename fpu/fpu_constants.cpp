// D9 E8-EF: the constant loads, each the double nearest to its value.
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

struct FpuConstant {
  bool pushes;
  uint64_t bits;
};

// clang-format off
constexpr FpuConstant Constants[8] = {
    /* E8 FLD1   1.0                  */ {true, 0x3FF0000000000000ull},
    /* E9 FLDL2T log2 10 = 3.3219...  */ {true, 0x400A934F0979A371ull},
    /* EA FLDL2E log2 e = 1.4426...   */ {true, 0x3FF71547652B82FEull},
    /* EB FLDPI  pi = 3.14159...      */ {true, 0x400921FB54442D18ull},
    /* EC FLDLG2 log10 2 = 0.30102... */ {true, 0x3FD34413509F79FFull},
    /* ED FLDLN2 ln 2 = 0.69314...    */ {true, 0x3FE62E42FEFA39EFull},
    /* EE FLDZ   +0.0                 */ {true, 0x0000000000000000ull},
    /* EF -                           */ {false, 0},
};
// clang-format on

}  // namespace

void FpuGroupD9E8(FpuState& fpu, uint32_t modrm, uint32_t) {
  const FpuConstant& constant = Constants[modrm & 7];
  if (constant.pushes) FpuPushBits(fpu, constant.bits);
}
