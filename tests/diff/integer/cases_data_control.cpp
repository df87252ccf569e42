// LOOP, LOOPE, LOOPNE, JECXZ and their 0x67 (CX) forms, ENTER and LEAVE.
// Every LOOP row ends at the end of its bytes whichever way the branch goes;
// rows that loop back pin a small counter.
//
// Left out: a taken LOOP or JCXZ under 0x66 cuts EIP to 16 bits, an address
// in the low 64 KiB that no Linux process maps, so only not-taken 0x66 rows
// are run.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin CountInEcx(uint32_t count) { return {ECX, count}; }
// The old frame of ENTER with a level: the frame pointers it copies lie below it.
constexpr RegisterPin FrameInEbp = {EBP, StackTop - 0x40};
constexpr RegisterPin DeepFrameInEbp = {EBP, StackTop - 0x200};
constexpr RegisterPin OddStack = {ESP, StackTop - 1};

// clang-format off
constexpr DiffCase LoopCases[] = {
    // ECX sweeps through 0 (wraps and jumps), 1 (falls through) and the rest.
    {"loop over mov eax, 0x55AA55AA", "E2 05 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"loope over mov eax, 0x55AA55AA", "E1 05 B8 AA 55 AA 55", AllFlags, SweepRegisters | StatusFlagCombos},
    {"loopne over mov eax, 0x55AA55AA", "E0 05 B8 AA 55 AA 55", AllFlags, SweepRegisters | StatusFlagCombos},
    {"jecxz over mov eax, 0x55AA55AA", "E3 05 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"loope with ECX 1 never jumps", "E1 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos, {CountInEcx(1)}},
    {"loop back three times over lea eax, [eax+1]", "8D 40 01 E2 FB", AllFlags, SweepRegisters, {CountInEcx(3)}},
    {"loope back while ZF over lea", "8D 40 01 E1 FB", AllFlags, StatusFlagCombos, {CountInEcx(4)}},
    {"loopne back while not ZF over lea", "8D 40 01 E0 FB", AllFlags, StatusFlagCombos, {CountInEcx(4)}},
    {"jecxz with only the upper half of ECX set", "E3 05 B8 AA 55 AA 55", AllFlags, SweepRegisters,
     {CountInEcx(0x00010000)}},
    // 0x67: the counter is CX, the upper half of ECX stays.
    {"loop cx over mov eax, 0x55AA55AA", "67 E2 05 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"loop cx with CX 0 and the upper half set wraps CX", "67 E2 05 B8 AA 55 AA 55", AllFlags, SweepRegisters,
     {CountInEcx(0x00010000)}},
    {"loope cx over mov eax, 0x55AA55AA", "67 E1 05 B8 AA 55 AA 55", AllFlags, SweepRegisters | StatusFlagCombos},
    {"loopne cx over mov eax, 0x55AA55AA", "67 E0 05 B8 AA 55 AA 55", AllFlags, SweepRegisters | StatusFlagCombos},
    {"jcxz over mov eax, 0x55AA55AA", "67 E3 05 B8 AA 55 AA 55", AllFlags, SweepRegisters},
    {"jcxz with CX 0 and the upper half set", "67 E3 05 B8 AA 55 AA 55", AllFlags, SweepRegisters,
     {CountInEcx(0x00010000)}},
    {"loop cx back three times over lea", "8D 40 01 67 E2 FA", AllFlags, SweepRegisters, {CountInEcx(0xABCD0003)}},
    // 0x66 and not taken: EIP must not be cut to 16 bits.
    {"loop (66) with ECX 1 falls through", "66 E2 05 B8 AA 55 AA 55", AllFlags, SweepRegisters, {CountInEcx(1)}},
    {"loope (66) with ECX 1 falls through", "66 E1 05 B8 AA 55 AA 55", AllFlags, StatusFlagCombos,
     {CountInEcx(1)}},
    {"jecxz (66) with ECX 7 falls through", "66 E3 05 B8 AA 55 AA 55", AllFlags, SweepRegisters, {CountInEcx(7)}},
};
// clang-format on

// clang-format off
constexpr DiffCase FrameCases[] = {
    {"enter 16, 0", "C8 10 00 00", AllFlags, SweepRegisters},
    {"enter 0, 1", "C8 00 00 01", AllFlags, SweepRegisters},
    {"enter 8, 3", "C8 08 00 03", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 4, 31", "C8 04 00 1F", AllFlags, SweepRegisters, {DeepFrameInEbp}},
    {"enter 4, 33 (the level is taken modulo 32)", "C8 04 00 21", AllFlags, SweepRegisters},
    // The CPU probes the lowest byte of the new frame, so it must be mapped:
    // these large frames end inside the scratch page.
    {"enter 0x7F0, 0", "C8 F0 07 00", AllFlags, SweepRegisters},
    {"enter 0x401, 2", "C8 01 04 02", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 8, 0 with ESP unaligned", "C8 08 00 00", AllFlags, SweepRegisters, {OddStack}},
    {"enter 8, 2 with ESP unaligned", "C8 08 00 02", AllFlags, SweepRegisters, {FrameInEbp, OddStack}},
    // 16-bit frames on the 32-bit stack: two-byte slots, only BP replaced.
    {"enter 4, 0 (66)", "66 C8 04 00 00", AllFlags, SweepRegisters},
    {"enter 8, 2 (66)", "66 C8 08 00 02", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 0, 3 (66)", "66 C8 00 00 03", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 2, 1 (66)", "66 C8 02 00 01", AllFlags, SweepRegisters},
    {"leave", "C9", AllFlags, SweepRegisters, {FrameInEbp}},
    {"leave (66)", "66 C9", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 8, 2; leave", "C8 08 00 02 C9", AllFlags, SweepRegisters, {FrameInEbp}},
    {"enter 4, 1 (66); leave (66)", "66 C8 04 00 01 66 C9", AllFlags, SweepRegisters, {FrameInEbp}},
    {"push ebp; mov ebp, esp; leave", "55 89 E5 C9", AllFlags, SweepRegisters},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Loop, LoopCases);
DIFF_CASE_TABLE(Frame, FrameCases);
