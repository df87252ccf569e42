// CALL and RET, near: both runs execute at the same address, so the pushed
// return addresses and the EIP after RET match byte for byte.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
// Where the RET of "call eax; jmp +1; ret" sits.
constexpr RegisterPin RetInEax = {EAX, CodeBase + 4};
constexpr RegisterPin OddStack = {ESP, StackTop - 1};

// clang-format off
constexpr DiffCase CallCases[] = {
    // call to the RET at offset 7, which comes back to the JMP to the end
    {"call +2; jmp +1; ret", "E8 02 00 00 00 EB 01 C3", AllFlags, SweepRegisters},
    {"call +2; jmp +1; ret with ESP unaligned", "E8 02 00 00 00 EB 01 C3", AllFlags, SweepRegisters, {OddStack}},
    {"call +2; jmp +3; ret 8", "E8 02 00 00 00 EB 03 C2 08 00", AllFlags, SweepRegisters},
    {"call +2; jmp +3; ret 0x100", "E8 02 00 00 00 EB 03 C2 00 01", AllFlags, SweepRegisters},
    // ESP leaves the scratch page; nothing reads it after the RET.
    {"call +2; jmp +3; ret 0xFFFF", "E8 02 00 00 00 EB 03 C2 FF FF", AllFlags, SweepRegisters},
    {"call +0; pop eax", "E8 00 00 00 00 58", AllFlags, SweepRegisters},
    {"jmp +1; ret; call back to the ret", "EB 01 C3 E8 FA FF FF FF", AllFlags, SweepRegisters},
    {"call eax; jmp +1; ret", "FF D0 EB 01 C3", AllFlags, SweepRegisters, {RetInEax}},
    {"mov [ebx], ret; call [ebx]; jmp +1; ret", "C7 03 0A 00 70 00 FF 13 EB 01 C3", AllFlags, SweepRegisters,
     {DataInEbx}},
    {"push end; ret", "68 06 00 70 00 C3", AllFlags, SweepRegisters},
    {"push 0; push end; ret 4", "6A 00 68 0A 00 70 00 C2 04 00", AllFlags, SweepRegisters},
    // The return address pushed by the inner call is popped by its RET only.
    {"call +2; jmp +8; call +1; ret; ret (nested)", "E8 02 00 00 00 EB 08 E8 01 00 00 00 C3 C3 C3",
     AllFlags, SweepRegisters},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Call, CallCases);
