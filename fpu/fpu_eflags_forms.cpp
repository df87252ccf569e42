// FCMOVcc and the FCOMI family: the x87 side of the forms that use EFLAGS,
// which the interpreter calls with the condition evaluated or the flags to
// set. Moves copy bits, as the other register moves do.
#include "fpu/fpu_escape.h"
#include "fpu/fpu_ops.h"

// Never called: FpuEscape stops at it. Its body is not empty so that no
// linker that folds identical functions makes it one with the operations
// that do nothing, which would then all look like it.
void FpuUsesEflags(FpuState&, uint32_t modrm, uint32_t) { FpuTrace("ESC: form %02X needs EFLAGS", modrm); }

void FpuConditionalMove(FpuState& fpu, uint32_t modrm) {
  const int32_t j = FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7));
  fpu.tags[fpu.top] = fpu.tags[j];
  FpuSetBits(fpu.regs[fpu.top], FpuBits(fpu.regs[j]));
}

// A NaN or an empty register is unordered for all four: the quiet and
// signalling cases differ only in the invalid-operation flag, which the
// emulation does not raise.
uint32_t FpuCompareForEflags(FpuState& fpu, uint32_t escape, uint32_t modrm) {
  const uint32_t result = FpuCompareResult(fpu, fpu.top, FpuStackIndex(fpu, static_cast<int32_t>(modrm & 7)));
  fpu.statusWord &= ~FpuC1;
  if (escape == 7) FpuDiscardTop(fpu);  // FCOMIP, FUCOMIP
  return result;
}
