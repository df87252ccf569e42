// The bounded sweep of `make test`: a fixed seed, so that any failure can be
// replayed and the CPU's results can be recorded; shards so that CTest
// spreads it over the cores.
#pragma once

#include <cstdint>

constexpr uint64_t BoundedSeed = 0x7A52C0DE5EED0001ull;
constexpr uint32_t BoundedShards = 8;
constexpr uint32_t CasesPerShard = 12800;
constexpr uint32_t BoundedCases = BoundedShards * CasesPerShard;
