// NOP Ev in the lengths compilers pad with: the operand is decoded, never
// read. Its registers hold any value, so a read would fault or crash.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// clang-format off
constexpr DiffCase LongNopCases[] = {
    {"nop dword [eax]", "0F 1F 00", AllFlags, SweepRegisters},
    {"nop dword [eax+0]", "0F 1F 40 00", AllFlags, SweepRegisters},
    {"nop dword [eax+eax+0]", "0F 1F 44 00 00", AllFlags, SweepRegisters},
    {"nop word [eax+eax+0]", "66 0F 1F 44 00 00", AllFlags, SweepRegisters},
    {"nop dword [eax+0x00000000]", "0F 1F 80 00 00 00 00", AllFlags, SweepRegisters},
    {"nop dword [eax+eax+0x00000000]", "0F 1F 84 00 00 00 00 00", AllFlags, SweepRegisters},
    {"nop word [eax+eax+0x00000000]", "66 0F 1F 84 00 00 00 00 00", AllFlags, SweepRegisters},
    {"nop ecx", "0F 1F C1", AllFlags, SweepRegisters},
    {"nop dword [esi+0x12345678]", "0F 1F 86 78 56 34 12", AllFlags, SweepRegisters},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(LongNop, LongNopCases);
