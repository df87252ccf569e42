// Bytes that fault on the CPU: the interpreter must record the matching
// exception and stop at the faulting instruction with the same registers.
// An invalid opcode is SIGILL natively and vector 6 in the interpreter, at
// the instruction's first prefix with nothing changed.
#include <signal.h>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin ZeroInEcx = {ECX, 0};
constexpr RegisterPin MinInEax = {EAX, 0x80000000};
constexpr RegisterPin SignInEdx = {EDX, 0xFFFFFFFF};
constexpr RegisterPin MinusOneInEcx = {ECX, 0xFFFFFFFF};
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

// clang-format off
constexpr DiffCase FaultCases[] = {
    {.text = "div ecx with ECX = 0", .bytes = "F7 F1", .flags = AllFlags, .states = SweepRegisters,
     .pins = {ZeroInEcx}, .nativeSignal = SIGFPE},
    // -2^31 / -1 does not fit: the same divide error.
    {.text = "idiv ecx overflowing", .bytes = "F7 F9", .flags = AllFlags, .states = SweepRegisters,
     .pins = {MinInEax, SignInEdx, MinusOneInEcx}, .nativeSignal = SIGFPE},
    {.text = "push eax; div cl with CL = 0 (the push stays)", .bytes = "50 F6 F1", .flags = AllFlags,
     .states = SweepRegisters, .pins = {ZeroInEcx}, .nativeSignal = SIGFPE},
};
// clang-format on

// Registers sweep, so that a memory operand of an invalid instruction points
// anywhere: it must not be read or written.
// clang-format off
constexpr DiffCase InvalidOpcodeCases[] = {
    {.text = "ud2", .bytes = "0F 0B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F 04", .bytes = "0F 04", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "ud1", .bytes = "0F B9", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    // LOCK with a register destination, a destination that is not E, or no store.
    {.text = "lock mov eax, ecx", .bytes = "F0 89 C8", .flags = AllFlags, .states = SweepRegisters,
     .nativeSignal = SIGILL},
    {.text = "lock add eax, ecx", .bytes = "F0 01 C8", .flags = AllFlags, .states = SweepRegisters,
     .nativeSignal = SIGILL},
    {.text = "lock add eax, [ebx]", .bytes = "F0 03 03", .flags = AllFlags, .states = SweepRegisters,
     .pins = {DataInEbx}, .nativeSignal = SIGILL},
    {.text = "lock cmp [ebx], eax", .bytes = "F0 39 03", .flags = AllFlags, .states = SweepRegisters,
     .pins = {DataInEbx}, .nativeSignal = SIGILL},
    {.text = "lock bt [ebx], eax", .bytes = "F0 0F A3 03", .flags = AllFlags, .states = SweepRegisters,
     .pins = {DataInEbx}, .nativeSignal = SIGILL},
    {.text = "66 lock add ax, cx", .bytes = "66 F0 01 C8", .flags = AllFlags, .states = SweepRegisters,
     .nativeSignal = SIGILL},
    // CMPXCHG8B of a register; group members no processor defines.
    {.text = "cmpxchg8b eax", .bytes = "0F C7 C8", .flags = AllFlags, .states = SweepRegisters,
     .nativeSignal = SIGILL},
    {.text = "FE /2 al", .bytes = "FE D0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "FF /7 [eax]", .bytes = "FF 38", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F BA /0 [ebx], 5", .bytes = "0F BA 03 05", .flags = AllFlags, .states = SweepRegisters,
     .nativeSignal = SIGILL},
    // Members of groups and forms with a register where the processor takes only memory.
    {.text = "8F /1 ecx", .bytes = "8F C9", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "8F /7 [ebx]", .bytes = "8F 3B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 8F /2 [ebx+4]", .bytes = "66 8F 53 04", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "C6 /1 al, 5", .bytes = "C6 C8 05", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "C6 /7 [ebx], 5", .bytes = "C6 3B 05", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "xabort 5 (C6 F8)", .bytes = "C6 F8 05", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "C7 /1 [ebx], 1", .bytes = "C7 0B 01 00 00 00", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "C7 /6 esi, 1", .bytes = "C7 F6 01 00 00 00", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "xbegin (C7 F8)", .bytes = "C7 F8 00 00 00 00", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 C7 /1 [ebx], 1", .bytes = "66 C7 0B 01 00", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "8C /6 eax", .bytes = "8C F0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "8C /7 [ebx]", .bytes = "8C 3B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov cs, ax", .bytes = "8E C8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "8E /6 ax", .bytes = "8E F0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "8E /7 [ebx]", .bytes = "8E 3B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F 00 /6 [ebx]", .bytes = "0F 00 33", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F 00 /7 eax", .bytes = "0F 00 F8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 0F 00 /6 eax", .bytes = "66 0F 00 F0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F 01 /5 [ebx]", .bytes = "0F 01 2B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "0F 01 /5 eax", .bytes = "0F 01 E8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "sgdt with a register", .bytes = "0F 01 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "sidt with a register", .bytes = "0F 01 C8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "invlpg with a register", .bytes = "0F 01 F8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov eax, cr1", .bytes = "0F 20 C8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov eax, cr5", .bytes = "0F 20 E8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov ecx, cr7", .bytes = "0F 20 F9", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov cr1, eax", .bytes = "0F 22 C8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "mov cr6, eax", .bytes = "0F 22 F0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "les eax, eax (C4 C0: a reserved VEX map on later processors)", .bytes = "C4 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "lds eax, eax (C5 C0 0B: VEX UD2 on later processors)", .bytes = "C5 C0 0B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "lss eax, eax", .bytes = "0F B2 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "lfs ecx, edx", .bytes = "0F B4 CA", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "lgs eax, eax", .bytes = "0F B5 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 lss ax, ax", .bytes = "66 0F B2 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "call far eax", .bytes = "FF D8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "jmp far eax", .bytes = "FF E8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 call far ax", .bytes = "66 FF D8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "lea eax, eax", .bytes = "8D C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 lea ax, cx", .bytes = "66 8D C1", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "bound eax, eax (62 C0: a reserved EVEX map on later processors)", .bytes = "62 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "66 bound ax, ax", .bytes = "66 62 C0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    // x87 encodings that are no instruction (many neighbours are aliases that run).
    {.text = "x87 D9 0B", .bytes = "D9 0B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 D9 D1", .bytes = "D9 D1", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 D9 D7", .bytes = "D9 D7", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 D9 E2", .bytes = "D9 E2", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 D9 E7", .bytes = "D9 E7", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 D9 EF", .bytes = "D9 EF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DA E0", .bytes = "DA E0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DA E8", .bytes = "DA E8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DA EA", .bytes = "DA EA", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DA FF", .bytes = "DA FF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB 23", .bytes = "DB 23", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB 33", .bytes = "DB 33", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB E5", .bytes = "DB E5", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB E7", .bytes = "DB E7", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB F8", .bytes = "DB F8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DB FF", .bytes = "DB FF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DD 2B", .bytes = "DD 2B", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DD F0", .bytes = "DD F0", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DD FF", .bytes = "DD FF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DE D8", .bytes = "DE D8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DE DA", .bytes = "DE DA", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DE DF", .bytes = "DE DF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DF E1", .bytes = "DF E1", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DF E7", .bytes = "DF E7", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DF F8", .bytes = "DF F8", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    {.text = "x87 DF FF", .bytes = "DF FF", .flags = AllFlags, .states = SweepRegisters, .nativeSignal = SIGILL},
    // The instruction before it has run; EIP stays at the LOCK.
    {.text = "inc eax; lock add eax, ecx", .bytes = "40 F0 01 C8", .flags = AllFlags,
     .states = SweepRegisters | StatusFlagCombos, .nativeSignal = SIGILL},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Fault, FaultCases);
DIFF_CASE_TABLE(InvalidOpcode, InvalidOpcodeCases);
