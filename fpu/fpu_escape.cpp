#include "fpu/fpu_escape.h"

// The x87 instruction set is not executed yet: the decoder has consumed the
// instruction's bytes and the escape changes nothing.
void FpuEscape(CpuState&, uint32_t, uint32_t, uint32_t) {}
