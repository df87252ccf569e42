// Bytes that fault on the CPU: the interpreter must record the matching
// exception and stop at the faulting instruction with the same registers.
#include <signal.h>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin ZeroInEcx = {ECX, 0};
constexpr RegisterPin MinInEax = {EAX, 0x80000000};
constexpr RegisterPin SignInEdx = {EDX, 0xFFFFFFFF};
constexpr RegisterPin MinusOneInEcx = {ECX, 0xFFFFFFFF};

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

}  // namespace

DIFF_CASE_TABLE(Fault, FaultCases);
