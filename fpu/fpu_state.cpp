#include "fpu/fpu_state.h"

#include "fpu/fpu_ops.h"

// Neither push nor pop checks the tags: overflow overwrites silently and
// underflow just moves the top, and no fault is recorded.

void FpuInit(FpuState& fpu) {
  fpu.controlWord = 0x037F;  // all exceptions masked, precision 3, round to nearest
  for (int32_t i = 0; i < 8; ++i) fpu.tags[i] = TagEmpty;
  fpu.roundingControl = 0;
  fpu.statusWord = 0;
  fpu.top = 0;
  fpu.tags[8] = TagValid;
  // The register contents stay: after FNINIT they are still there, tagged empty.
}

void FpuPush(FpuState& fpu, double value) { FpuPushValue(fpu, value); }

void FpuPop(FpuState& fpu) { FpuDiscardTop(fpu); }

uint32_t FpuStatusImage(FpuState& fpu) {
  fpu.statusWord = (fpu.statusWord & ~FpuTopMask) | ((static_cast<uint32_t>(fpu.top) << 11) & FpuTopMask);
  return fpu.statusWord & 0xFFFF;
}
