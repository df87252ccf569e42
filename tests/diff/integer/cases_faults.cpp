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
    // The instruction before it has run; EIP stays at the LOCK.
    {.text = "inc eax; lock add eax, ecx", .bytes = "40 F0 01 C8", .flags = AllFlags,
     .states = SweepRegisters | StatusFlagCombos, .nativeSignal = SIGILL},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Fault, FaultCases);
DIFF_CASE_TABLE(InvalidOpcode, InvalidOpcodeCases);
