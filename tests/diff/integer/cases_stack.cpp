// PUSH and POP of registers, immediates and memory in both operand sizes,
// and XCHG, whose register-memory forms the store stage carries out. Every
// push lands in the scratch page, which is compared byte for byte.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
constexpr RegisterPin UnalignedStack = {ESP, StackTop - 2};

// clang-format off
constexpr DiffCase StackCases[] = {
    {"push eax", "50", AllFlags, SweepRegisters},
    {"push esp (the value before the push)", "54", AllFlags, SweepRegisters},
    {"push edi", "57", AllFlags, SweepRegisters},
    {"pop edx", "5A", AllFlags, SweepRegisters},
    {"pop ebp", "5D", AllFlags, SweepRegisters},
    {"pop esp (the popped value wins)", "5C", AllFlags, SweepRegisters},
    {"push ax", "66 50", AllFlags, SweepRegisters},
    {"push sp", "66 54", AllFlags, SweepRegisters},
    {"pop si", "66 5E", AllFlags, SweepRegisters},
    {"pop sp (the upper half of ESP stays)", "66 5C", AllFlags, SweepRegisters},
    {"push eax with ESP unaligned", "50", AllFlags, SweepRegisters, {UnalignedStack}},
    {"pop ecx with ESP unaligned", "59", AllFlags, SweepRegisters, {UnalignedStack}},
    {"push 0x12345678", "68 78 56 34 12", AllFlags, SweepRegisters},
    {"push -0x80 (imm8 sign-extended)", "6A 80", AllFlags, SweepRegisters},
    {"push word 0x1234", "66 68 34 12", AllFlags, SweepRegisters},
    {"push word -1 (imm8)", "66 6A FF", AllFlags, SweepRegisters},
    {"push dword [ebx+4]", "FF 73 04", AllFlags, SweepRegisters, {DataInEbx}},
    {"push word [ebx]", "66 FF 33", AllFlags, SweepRegisters, {DataInEbx}},
    {"push dword [esp] (address formed before the push)", "FF 34 24", AllFlags, SweepRegisters},
    {"push dword [esp+4]", "FF 74 24 04", AllFlags, SweepRegisters},
    {"pop dword [ebx+8]", "8F 43 08", AllFlags, SweepRegisters, {DataInEbx}},
    {"pop word [ebx+2]", "66 8F 43 02", AllFlags, SweepRegisters, {DataInEbx}},
    // POP to memory forms its address after ESP has moved past the value.
    {"pop dword [esp]", "8F 04 24", AllFlags, SweepRegisters},
    {"pop dword [esp+4]", "8F 44 24 04", AllFlags, SweepRegisters},
    {"pop dword [esp-4] (back where it came from)", "8F 44 24 FC", AllFlags, SweepRegisters},
    {"pop word [esp]", "66 8F 04 24", AllFlags, SweepRegisters},
    {"push eax; push ecx; pop edx; pop ebx", "50 51 5A 5B", AllFlags, SweepRegisters},
    {"push ax; push cx; pop edx (widths mixed)", "66 50 66 51 5A", AllFlags, SweepRegisters},
    {"push esi; pop word [ebx]; pop word [ebx+2]", "56 66 8F 03 66 8F 43 02", AllFlags, SweepRegisters, {DataInEbx}},
};
// clang-format on

// clang-format off
constexpr DiffCase XchgCases[] = {
    {"xchg ecx, edx", "87 D1", AllFlags, SweepRegisters},
    {"xchg edx, ecx (reg and rm swapped)", "87 CA", AllFlags, SweepRegisters},
    {"xchg eax, eax (87 form)", "87 C0", AllFlags, SweepRegisters},
    {"xchg eax, esp", "87 E0", AllFlags, SweepRegisters},
    {"xchg bl, ah", "86 E3", AllFlags, SweepRegisters},
    {"xchg cl, ch", "86 E9", AllFlags, SweepRegisters},
    {"xchg dh, dh", "86 F6", AllFlags, SweepRegisters},
    {"xchg di, si", "66 87 F7", AllFlags, SweepRegisters},
    {"xchg [ebx], eax", "87 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"xchg [ebx+1], dl", "86 53 01", AllFlags, SweepRegisters, {DataInEbx}},
    {"xchg [ebx+2], cx", "66 87 4B 02", AllFlags, SweepRegisters, {DataInEbx}},
    {"xchg [ebx-1], bh", "86 7B FF", AllFlags, SweepRegisters, {DataInEbx}},
    {"nop", "90", AllFlags, SweepRegisters},
    {.text = "xchg eax, ecx (91)", .bytes = "91", .flags = AllFlags, .states = SweepRegisters},
    {.text = "xchg eax, edi (97)", .bytes = "97", .flags = AllFlags, .states = SweepRegisters},
    {.text = "xchg ax, dx (66 92)", .bytes = "66 92", .flags = AllFlags, .states = SweepRegisters},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Stack, StackCases);
DIFF_CASE_TABLE(Xchg, XchgCases);
