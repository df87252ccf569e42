// NaN results as the x87 makes them. Host arithmetic agrees with the x87 on
// every number but not on NaNs: an ARM host returns a positive default NaN
// and the first of two NaN operands, the x87 the negative real indefinite
// and the NaN with the larger significand. So a result that comes out NaN
// is rebuilt here from the operands' bits; ordinary values never get here.
#pragma once

#include <cstdint>

#include "fpu/fpu_state.h"

constexpr uint64_t FpuSignBit = 0x8000000000000000ull;
constexpr uint64_t FpuQuietBit = 0x0008000000000000ull;
constexpr uint64_t FpuInfinityBits = 0x7FF0000000000000ull;
// The real indefinite: what an invalid operation without a NaN operand gives.
constexpr uint64_t FpuIndefiniteBits = 0xFFF8000000000000ull;

inline bool FpuIsNaNBits(uint64_t bits) { return (bits & ~FpuSignBit) > FpuInfinityBits; }

// The NaN of an operation on a: a quieted (sign and payload kept) if it is a
// NaN, else the indefinite.
uint64_t FpuNaNResult(uint64_t a);
// The NaN of an operation on a and b, in either order: a quiet NaN wins over
// a signalling one, else the larger significand, else the positive one;
// quieted. Without a NaN operand, the indefinite.
uint64_t FpuNaNResult(uint64_t a, uint64_t b);
// The arithmetic's slow path: regs[dest] <- the NaN of an operation on ST0
// and regs[other]; the second form takes other = dest and then pops.
void FpuStoreNaNResult(FpuState& fpu, int32_t dest, int32_t other);
void FpuStoreNaNResultAndPop(FpuState& fpu, int32_t dest);
