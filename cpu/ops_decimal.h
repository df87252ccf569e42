// DAA, DAS, AAA, AAS (kinds 43..46).
#pragma once

#include "cpu/step_decode.h"

inline void DecimalAdjust(CpuState&, uint32_t /*kind*/) {}
