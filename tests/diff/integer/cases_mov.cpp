// MOV in all its forms, MOVZX and MOVSX: register and memory operands of
// every width, the 0x66 prefix, SIB forms, moffs and segment overrides that
// change nothing in a flat address space.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// Memory operands point into the scratch data; its bytes differ per state.
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
constexpr RegisterPin IndexInEsi = {ESI, 5};
constexpr RegisterPin IndexInEcx = {ECX, 0x13};
constexpr RegisterPin FrameInEbp = {EBP, StackTop - 0x10};

// clang-format off
constexpr DiffCase MovCases[] = {
    // register to register, every width
    {"mov eax, ecx", "89 C8", AllFlags, SweepRegisters},
    {"mov ecx, eax (8B form)", "8B C8", AllFlags, SweepRegisters},
    {"mov esp, ebp", "89 EC", AllFlags, SweepRegisters},
    {"mov bl, ah", "88 E3", AllFlags, SweepRegisters},
    {"mov ah, dl", "8A E2", AllFlags, SweepRegisters},
    {"mov ch, bh", "88 FD", AllFlags, SweepRegisters},
    {"mov ax, si", "66 89 F0", AllFlags, SweepRegisters},  // the upper half of EAX stays
    {"mov di, cx (8B form)", "66 8B F9", AllFlags, SweepRegisters},
    {"mov ax, si with two 66 prefixes", "66 66 89 F0", AllFlags, SweepRegisters},
    {"mov eax, ecx with an idle rep prefix", "F3 89 C8", AllFlags, SweepRegisters},
    // immediates
    {"mov eax, 0x89ABCDEF", "B8 EF CD AB 89", AllFlags, SweepRegisters},
    {"mov edi, 0", "BF 00 00 00 00", AllFlags, SweepRegisters},
    {"mov dh, 0x80", "B6 80", AllFlags, SweepRegisters},
    {"mov bl, 0xFF", "B3 FF", AllFlags, SweepRegisters},
    {"mov si, 0x8001", "66 BE 01 80", AllFlags, SweepRegisters},
    {"mov ecx, 0x7FFFFFFF (C7 form)", "C7 C1 FF FF FF 7F", AllFlags, SweepRegisters},
    {"mov ah, 0x5A (C6 form)", "C6 C4 5A", AllFlags, SweepRegisters},
    // register and memory
    {"mov [ebx], eax", "89 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov eax, [ebx]", "8B 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov [ebx+8], cl", "88 4B 08", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov [ebx+9], ah", "88 63 09", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov ch, [ebx-8]", "8A 6B F8", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov [ebx+0x100], ax", "66 89 83 00 01 00 00", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov dx, [ebx+ecx*2]", "66 8B 14 4B", AllFlags, SweepRegisters, {DataInEbx, IndexInEcx}},
    {"mov [ebx+esi*4+0x10], edx", "89 54 B3 10", AllFlags, SweepRegisters, {DataInEbx, IndexInEsi}},
    {"mov edi, [ebx+esi*8-0x20]", "8B 7C F3 E0", AllFlags, SweepRegisters, {DataInEbx, IndexInEsi}},
    {"mov [0x00710020], eax (ModRM disp32)", "89 05 20 00 71 00", AllFlags, SweepRegisters},
    {"mov edx, [0x00710033] (SIB without base and index)", "8B 14 25 33 00 71 00", AllFlags, SweepRegisters},
    {"mov ecx, [esi*4+0x00710000]", "8B 0C B5 00 00 71 00", AllFlags, SweepRegisters, {IndexInEsi}},
    {"mov eax, [esp+4]", "8B 44 24 04", AllFlags, SweepRegisters},
    {"mov [esp-4], bx", "66 89 5C 24 FC", AllFlags, SweepRegisters},
    {"mov [ebp-4], esi", "89 75 FC", AllFlags, SweepRegisters, {FrameInEbp}},
    {"mov eax, [ebp+esi]", "8B 44 35 00", AllFlags, SweepRegisters, {FrameInEbp, IndexInEsi}},
    {"mov ebx, [ebx+3] (unaligned, base overwritten)", "8B 5B 03", AllFlags, SweepRegisters, {DataInEbx}},
    // immediates to memory
    {"mov byte [ebx+1], 0x7F", "C6 43 01 7F", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov word [ebx+2], 0x8000", "66 C7 43 02 00 80", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov dword [ebx+4], 0xFFFFFFFF", "C7 43 04 FF FF FF FF", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov dword [ebx+esi*2+0x7F], 0x12345678", "C7 44 73 7F 78 56 34 12", AllFlags, SweepRegisters,
     {DataInEbx, IndexInEsi}},
    // moffs forms
    {.text = "mov al, [0x00710011]", .bytes = "A0 11 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    {.text = "mov eax, [0x00710013]", .bytes = "A1 13 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    {.text = "mov ax, [0x00710031]", .bytes = "66 A1 31 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    {.text = "mov [0x00710021], al", .bytes = "A2 21 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    {.text = "mov [0x00710022], eax", .bytes = "A3 22 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    {.text = "mov [0x00710035], ax", .bytes = "66 A3 35 00 71 00", .flags = AllFlags, .states = SweepRegisters},
    // segment overrides change nothing in a flat address space
    {"mov eax, ds:[ebx]", "3E 8B 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov es:[ebx], ecx", "26 89 0B", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov eax, cs:[ebx]", "2E 8B 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov ss:[ebx], dl", "36 88 13", AllFlags, SweepRegisters, {DataInEbx}},
    {.text = "mov al, es:[0x00710012] (moffs)", .bytes = "26 A0 12 00 71 00", .flags = AllFlags,
     .states = SweepRegisters},
    // sequences: values travel register to memory to register
    {"mov [ebx], ah; mov ecx, [ebx]", "88 23 8B 0B", AllFlags, SweepRegisters, {DataInEbx}},
    {"mov [ebx+1], si; mov eax, [ebx]", "66 89 73 01 8B 03", AllFlags, SweepRegisters, {DataInEbx}},
};
// clang-format on

// clang-format off
constexpr DiffCase ExtendCases[] = {
    {"movzx eax, bl", "0F B6 C3", AllFlags, SweepRegisters},
    {"movzx eax, bh", "0F B6 C7", AllFlags, SweepRegisters},
    {"movsx eax, ch", "0F BE C5", AllFlags, SweepRegisters},
    {"movsx ebx, bl", "0F BE DB", AllFlags, SweepRegisters},
    {"movzx ecx, dx", "0F B7 CA", AllFlags, SweepRegisters},
    {"movsx edx, si", "0F BF D6", AllFlags, SweepRegisters},
    {"movzx ax, cl", "66 0F B6 C1", AllFlags, SweepRegisters},  // only AX changes
    {"movsx di, al", "66 0F BE F8", AllFlags, SweepRegisters},
    {"movzx ax, bx (word to word)", "66 0F B7 C3", AllFlags, SweepRegisters},
    {"movsx si, dx (word to word)", "66 0F BF F2", AllFlags, SweepRegisters},
    {"movzx esi, byte [ebx+3]", "0F B6 73 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"movsx esi, byte [ebx+3]", "0F BE 73 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"movzx edi, word [ebx+6]", "0F B7 7B 06", AllFlags, SweepRegisters, {DataInEbx}},
    {"movsx edi, word [ebx+7]", "0F BF 7B 07", AllFlags, SweepRegisters, {DataInEbx}},
    {"movsx ax, byte [ebx]", "66 0F BE 03", AllFlags, SweepRegisters, {DataInEbx}},
    {"movzx ecx, byte [ebx+esi*4]", "0F B6 0C B3", AllFlags, SweepRegisters, {DataInEbx, IndexInEsi}},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Mov, MovCases);
DIFF_CASE_TABLE(Extend, ExtendCases);
