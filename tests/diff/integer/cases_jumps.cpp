// Jcc for all sixteen conditions over all 64 status-flag combinations, in
// both displacement sizes and both directions, and JMP. Every row ends at the
// end of its bytes whichever way the branch goes; EAX tells which way it went.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// The rows take their condition from the flags and write none.
// clang-format off
constexpr DiffCase JccShortCases[] = {
    {"jo over mov eax, 0x55AA55AA", "70 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jno over mov eax, 0x55AA55AA", "71 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jb over mov eax, 0x55AA55AA", "72 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jae over mov eax, 0x55AA55AA", "73 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"je over mov eax, 0x55AA55AA", "74 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jne over mov eax, 0x55AA55AA", "75 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jbe over mov eax, 0x55AA55AA", "76 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"ja over mov eax, 0x55AA55AA", "77 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"js over mov eax, 0x55AA55AA", "78 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jns over mov eax, 0x55AA55AA", "79 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jp over mov eax, 0x55AA55AA", "7A 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jnp over mov eax, 0x55AA55AA", "7B 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jl over mov eax, 0x55AA55AA", "7C 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jge over mov eax, 0x55AA55AA", "7D 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jle over mov eax, 0x55AA55AA", "7E 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jg over mov eax, 0x55AA55AA", "7F 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"je +0 (to the next instruction)", "74 00", AllFlags, StatusFlagCombos},
};
// clang-format on

// clang-format off
constexpr DiffCase JccNearCases[] = {
    {"jo near over mov eax, 0x55AA55AA", "0F 80 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jno near over mov eax, 0x55AA55AA", "0F 81 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jb near over mov eax, 0x55AA55AA", "0F 82 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jae near over mov eax, 0x55AA55AA", "0F 83 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"je near over mov eax, 0x55AA55AA", "0F 84 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jne near over mov eax, 0x55AA55AA", "0F 85 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jbe near over mov eax, 0x55AA55AA", "0F 86 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"ja near over mov eax, 0x55AA55AA", "0F 87 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"js near over mov eax, 0x55AA55AA", "0F 88 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jns near over mov eax, 0x55AA55AA", "0F 89 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jp near over mov eax, 0x55AA55AA", "0F 8A 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jnp near over mov eax, 0x55AA55AA", "0F 8B 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jl near over mov eax, 0x55AA55AA", "0F 8C 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jge near over mov eax, 0x55AA55AA", "0F 8D 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jle near over mov eax, 0x55AA55AA", "0F 8E 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
    {"jg near over mov eax, 0x55AA55AA", "0F 8F 05 00 00 00 B8 AA 55 AA 55", AllFlags, StatusFlagCombos},
};
// clang-format on

// jmp to the Jcc at the end; a taken Jcc goes back to the MOV and jumps out.
// clang-format off
constexpr DiffCase BackwardCases[] = {
    {"jl back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 02 7C F7", AllFlags, StatusFlagCombos},
    {"jne back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 02 75 F7", AllFlags, StatusFlagCombos},
    {"ja near back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 06 0F 87 F3 FF FF FF", AllFlags,
     StatusFlagCombos},
    {"jp near back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 06 0F 8A F3 FF FF FF", AllFlags,
     StatusFlagCombos},
};
// clang-format on

constexpr RegisterPin EndInEax = {EAX, CodeBase + 7};
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

// clang-format off
constexpr DiffCase JmpCases[] = {
    {"jmp over mov eax, 0x55AA55AA", "EB 05 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"jmp near over mov eax, 0x55AA55AA", "E9 05 00 00 00 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"jmp back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 02 EB F7", AllFlags, SweepRegisters},
    {"jmp near back to mov eax, 0x55AA55AA", "EB 07 B8 AA 55 AA 55 EB 05 E9 F4 FF FF FF", AllFlags,
     SweepRegisters},
    {"jmp eax (to the end)", "FF E0 B8 AA 55 AA 55", AllFlags, SweepRegisters, {EndInEax}},
    {"mov [ebx+4], end; jmp [ebx+4]", "C7 43 04 0F 00 70 00 FF 63 04 B8 AA 55 AA 55", AllFlags, SweepRegisters,
     {DataInEbx}},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(JccShort, JccShortCases);
DIFF_CASE_TABLE(JccNear, JccNearCases);
DIFF_CASE_TABLE(JccBackward, BackwardCases);
DIFF_CASE_TABLE(Jmp, JmpCases);
