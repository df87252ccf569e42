// XCHG with the accumulator, PUSHA/POPA, the accumulator conversions, SALC,
// XLAT, the carry and direction flag instructions and BOUND.
//
// Left out, each for its reason:
// - CPUID: the interpreter answers as a family-4 processor by design.
// - CLI and STI: privileged, they fault in user mode.
// - IN, OUT, INS, OUTS: I/O instructions fault in user mode; the
//   interpreter does no I/O by design.
// - Segment loads (MOV Sreg, POP Sreg, LDS and the like) and PUSH/MOV from a
//   segment register: the host's selectors are real, the interpreter's are 0.
// - LEA or any access with FS or GS: the host's FS is its thread block.
// - BOUND with a register operand: undefined opcode on the CPU, a no-op here.
// - A 32-bit BOUND outside its bounds: the CPU raises #BR, the interpreter
//   does nothing by design; only rows within the bounds are run.
// - The system instructions (SLDT, STR, SGDT, SIDT, SMSW, LAR, LSL, VERR,
//   VERW, ARPL) and control and debug register moves: the interpreter gives
//   fixed values and sets no flags, or the CPU faults in user mode.
#include <signal.h>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// XLAT's table; AL sweeps up to 0xFF, which stays inside the scratch page.
constexpr RegisterPin TableInEbx = {EBX, ScratchData + 0x40};
constexpr RegisterPin BoundsInEbx = {EBX, ScratchData + 0x80};
constexpr RegisterPin IndexInEax(uint32_t index) { return {EAX, index}; }

// The flag instructions change CF (CLC STC CMC) or DF (CLD STD) and nothing
// else; the whole of EFLAGS is compared.
constexpr FlagMask FlagInstructionFlags = {0xFFFFFFFF, "CLC STC CMC CLD STD change one defined bit each"};

// clang-format off
constexpr DiffCase ExchangeCases[] = {
    {"xchg eax, edx (92)", "92", AllFlags, SweepRegisters},
    {"xchg eax, ebx (93)", "93", AllFlags, SweepRegisters},
    {"xchg eax, esp (94)", "94", AllFlags, SweepRegisters},
    {"xchg eax, ebp (95)", "95", AllFlags, SweepRegisters},
    {"xchg eax, esi (96)", "96", AllFlags, SweepRegisters},
    {"xchg ax, cx (66 91)", "66 91", AllFlags, SweepRegisters},
    {"xchg ax, sp (66 94)", "66 94", AllFlags, SweepRegisters},
    {"xchg ax, di (66 97)", "66 97", AllFlags, SweepRegisters},
    {"xchg eax, ecx twice", "91 91", AllFlags, SweepRegisters},
};
// clang-format on

// clang-format off
constexpr DiffCase PushAllCases[] = {
    {"pushad", "60", AllFlags, SweepRegisters},
    {"pusha", "66 60", AllFlags, SweepRegisters},
    {"popad (the saved ESP is skipped)", "61", AllFlags, SweepRegisters},
    {"popa", "66 61", AllFlags, SweepRegisters},
    {"pushad; popad", "60 61", AllFlags, SweepRegisters},
    {"pusha; popa", "66 60 66 61", AllFlags, SweepRegisters},
    {"pushad; pop eax; pop ecx", "60 58 59", AllFlags, SweepRegisters},
    {"pushad; mov dword [esp+12], 0; popad", "60 C7 44 24 0C 00 00 00 00 61", AllFlags, SweepRegisters},
};
// clang-format on

// clang-format off
constexpr DiffCase ConversionCases[] = {
    {"cbw", "66 98", AllFlags, SweepRegisters},
    {"cwde", "98", AllFlags, SweepRegisters},
    {"cwd", "66 99", AllFlags, SweepRegisters},
    {"cdq", "99", AllFlags, SweepRegisters},
    {"salc", "D6", AllFlags, SweepRegisters | StatusFlagCombos},
    {"xlat", "D7", AllFlags, SweepRegisters, {TableInEbx}},
    {"ds xlat", "3E D7", AllFlags, SweepRegisters, {TableInEbx}},
    {"es xlat (base 0)", "26 D7", AllFlags, SweepRegisters, {TableInEbx}},
};
// clang-format on

// clang-format off
constexpr DiffCase FlagCases[] = {
    {"clc", "F8", FlagInstructionFlags, StatusFlagCombos | WithDirection},
    {"stc", "F9", FlagInstructionFlags, StatusFlagCombos | WithDirection},
    {"cmc", "F5", FlagInstructionFlags, StatusFlagCombos | WithDirection},
    {"cld", "FC", FlagInstructionFlags, StatusFlagCombos | WithDirection},
    {"std", "FD", FlagInstructionFlags, StatusFlagCombos | WithDirection},
    {"cmc; cmc", "F5 F5", FlagInstructionFlags, StatusFlagCombos},
    // The direction that STD sets is the one the next string instruction uses.
    {"std; stosb; cld; stosb", "FD AA FC AA", FlagInstructionFlags, SweepRegisters,
     {{EDI, ScratchData + 0x40}}},
};
// clang-format on

// The bounds are written first: the scratch bytes differ per state.
// clang-format off
constexpr DiffCase BoundCases[] = {
    {"mov dword [ebx], -5..5; bound ax, [ebx] with -1", "C7 03 FB FF 05 00 66 62 03", AllFlags, SweepRegisters,
     {BoundsInEbx, IndexInEax(0xFFFF)}},
    {"bound ax at the lower bound", "C7 03 FB FF 05 00 66 62 03", AllFlags, SweepRegisters,
     {BoundsInEbx, IndexInEax(0x1234FFFB)}},
    {"bound ax at the upper bound", "C7 03 FB FF 05 00 66 62 03", AllFlags, SweepRegisters,
     {BoundsInEbx, IndexInEax(0xFFFF0005)}},
    {.text = "bound ax below the lower bound", .bytes = "C7 03 FB FF 05 00 66 62 03", .flags = AllFlags,
     .states = SweepRegisters, .pins = {BoundsInEbx, IndexInEax(0xFFFA)}, .nativeSignal = SIGSEGV},
    {.text = "bound ax above the upper bound", .bytes = "C7 03 FB FF 05 00 66 62 03", .flags = AllFlags,
     .states = SweepRegisters, .pins = {BoundsInEbx, IndexInEax(6)}, .nativeSignal = SIGSEGV},
    {.text = "bound ax with 0x8000 against 0..0x7FFF", .bytes = "C7 03 00 00 FF 7F 66 62 03", .flags = AllFlags,
     .states = SweepRegisters, .pins = {BoundsInEbx, IndexInEax(0x8000)}, .nativeSignal = SIGSEGV},
    {"bound eax within its bounds", "C7 03 00 00 00 80 C7 43 04 FF FF FF 7F 62 03", AllFlags, SweepRegisters,
     {BoundsInEbx}},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Exchange, ExchangeCases);
DIFF_CASE_TABLE(PushAll, PushAllCases);
DIFF_CASE_TABLE(Conversion, ConversionCases);
DIFF_CASE_TABLE(FlagInstruction, FlagCases);
DIFF_CASE_TABLE(Bound, BoundCases);
