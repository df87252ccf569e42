// MOVS, LODS, STOS, SCAS and CMPS in all three sizes, alone and with REP,
// REPE and REPNE, both directions, overlapping moves, counts of 0 and
// overrides of the source. The indexes point into the scratch data and the
// counts are small, so every element lands in the compared page.
//
// Left out: INS and OUTS (I/O instructions fault in user mode, and the
// interpreter does no I/O by design); FS and GS overrides (the host's FS is
// its thread block, the interpreter's a block of its own); 16-bit addressing
// with a non-zero count (its addresses lie in the low 64 KiB, which Linux
// does not map).
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// SCAS and CMPS set all six status flags as CMP does.
constexpr FlagMask CompareFlags = {0xFFFFFFFF, "SCAS and CMPS define all six status flags: every bit compared"};

constexpr RegisterPin SourceInEsi = {ESI, ScratchData + 0x40};
constexpr RegisterPin DestinationInEdi = {EDI, ScratchData + 0xA0};
// Source and destination on the same bytes: CMPS finds them equal.
constexpr RegisterPin SameAsSourceInEdi = {EDI, ScratchData + 0x40};
// One byte above the source: a forward copy overlaps its own output.
constexpr RegisterPin OverlapUpInEdi = {EDI, ScratchData + 0x41};
constexpr RegisterPin OverlapDownInEdi = {EDI, ScratchData + 0x3E};
constexpr RegisterPin CountInEcx(uint32_t count) { return {ECX, count}; }

// clang-format off
constexpr DiffCase SingleCases[] = {
    {"movsb", "A4", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"movsw", "66 A5", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"movsd", "A5", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"lodsb", "AC", AllFlags, SweepRegisters | WithDirection, {SourceInEsi}},
    {"lodsw", "66 AD", AllFlags, SweepRegisters | WithDirection, {SourceInEsi}},
    {"lodsd", "AD", AllFlags, SweepRegisters | WithDirection, {SourceInEsi}},
    {"stosb", "AA", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"stosw", "66 AB", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"stosd", "AB", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"scasb", "AE", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"scasw", "66 AF", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"scasd", "AF", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"mov al, [edi]; scasb (equal)", "8A 07 AE", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi}},
    {"cmpsb", "A6", CompareFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"cmpsw", "66 A7", CompareFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"cmpsd", "A7", CompareFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"cmpsd on the same bytes (equal)", "A7", CompareFlags, SweepRegisters, {SourceInEsi, SameAsSourceInEdi}},
    // Without REP the counter is not used: ECX sweeps and must come through.
    {"movsb; stosw; lodsd", "A4 66 AB AD", AllFlags, SweepRegisters | WithDirection,
     {SourceInEsi, DestinationInEdi}},
    // Overrides of the source that keep base 0; STOS has no source to override.
    {"es lodsb", "26 AC", AllFlags, SweepRegisters, {SourceInEsi}},
    {"ss movsd", "36 A5", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi}},
    {"cs cmpsb", "2E A6", CompareFlags, SweepRegisters, {SourceInEsi, DestinationInEdi}},
    {"ds stosb (nothing to override)", "3E AA", AllFlags, SweepRegisters, {DestinationInEdi}},
};
// clang-format on

// clang-format off
constexpr DiffCase RepeatedCases[] = {
    {"rep movsb", "F3 A4", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi, CountInEcx(5)}},
    {"rep movsw", "66 F3 A5", AllFlags, SweepRegisters | WithDirection,
     {SourceInEsi, DestinationInEdi, CountInEcx(3)}},
    {"rep movsd", "F3 A5", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, DestinationInEdi, CountInEcx(7)}},
    {"rep movsb onto itself one byte up", "F3 A4", AllFlags, SweepRegisters | WithDirection,
     {SourceInEsi, OverlapUpInEdi, CountInEcx(9)}},
    {"rep movsd onto itself two bytes down", "F3 A5", AllFlags, SweepRegisters | WithDirection,
     {SourceInEsi, OverlapDownInEdi, CountInEcx(4)}},
    {"rep stosb", "F3 AA", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi, CountInEcx(11)}},
    {"rep stosw", "66 F3 AB", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi, CountInEcx(6)}},
    {"rep stosd", "F3 AB", AllFlags, SweepRegisters | WithDirection, {DestinationInEdi, CountInEcx(4)}},
    {"rep lodsd", "F3 AD", AllFlags, SweepRegisters | WithDirection, {SourceInEsi, CountInEcx(3)}},
    {"repne movsb (F2 repeats like F3)", "F2 A4", AllFlags, SweepRegisters, {SourceInEsi, DestinationInEdi,
                                                                            CountInEcx(4)}},
    {"rep movsb with ECX 0", "F3 A4", AllFlags, SweepRegisters | StatusFlagCombos,
     {SourceInEsi, DestinationInEdi, CountInEcx(0)}},
    {"rep stosd with ECX 0", "F3 AB", AllFlags, SweepRegisters | StatusFlagCombos,
     {DestinationInEdi, CountInEcx(0)}},
    // Prefixes in either order; a resumed chunk starts again at the first.
    {"es rep movsb", "26 F3 A4", AllFlags, SweepRegisters, {SourceInEsi, DestinationInEdi, CountInEcx(3)}},
    {"rep es movsb", "F3 26 A4", AllFlags, SweepRegisters, {SourceInEsi, DestinationInEdi, CountInEcx(3)}},
    {"rep movsd; rep stosb", "F3 A5 F3 AA", AllFlags, SweepRegisters | WithDirection,
     {SourceInEsi, DestinationInEdi, CountInEcx(3)}},
    // Under 0x67 a CX of 0 does nothing, whatever the upper half of ECX.
    {"rep movsb (67) with CX 0", "67 F3 A4", AllFlags, SweepRegisters, {CountInEcx(0x00010000)}},
    {"rep stosd (67) with CX 0", "67 F3 AB", AllFlags, SweepRegisters, {CountInEcx(0xFFFF0000)}},
};
// clang-format on

// clang-format off
constexpr DiffCase RepeatedCompareCases[] = {
    {"repe cmpsb", "F3 A6", CompareFlags, SweepRegisters | WithDirection,
     {SourceInEsi, DestinationInEdi, CountInEcx(8)}},
    {"repne cmpsb", "F2 A6", CompareFlags, SweepRegisters | WithDirection,
     {SourceInEsi, DestinationInEdi, CountInEcx(8)}},
    {"repe cmpsb on the same bytes runs the count out", "F3 A6", CompareFlags, SweepRegisters | WithDirection,
     {SourceInEsi, SameAsSourceInEdi, CountInEcx(8)}},
    {"repne cmpsd on the same bytes stops at once", "F2 A7", CompareFlags, SweepRegisters,
     {SourceInEsi, SameAsSourceInEdi, CountInEcx(8)}},
    {"repe cmpsw on the same bytes", "66 F3 A7", CompareFlags, SweepRegisters,
     {SourceInEsi, SameAsSourceInEdi, CountInEcx(5)}},
    {"repne scasb", "F2 AE", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi, CountInEcx(16)}},
    {"repe scasb", "F3 AE", CompareFlags, SweepRegisters | WithDirection, {DestinationInEdi, CountInEcx(16)}},
    {"mov al, [edi+5]; repne scasb finds it", "8A 47 05 F2 AE", CompareFlags, SweepRegisters,
     {DestinationInEdi, CountInEcx(16)}},
    {"mov eax, [edi]; repe scasd", "8B 07 F3 AF", CompareFlags, SweepRegisters | WithDirection,
     {DestinationInEdi, CountInEcx(4)}},
    {"mov ax, [edi]; repne scasw", "66 8B 07 66 F2 AF", CompareFlags, SweepRegisters,
     {DestinationInEdi, CountInEcx(4)}},
    // A count of 0 compares nothing and leaves every flag.
    {"repe cmpsb with ECX 0", "F3 A6", CompareFlags, StatusFlagCombos, {SourceInEsi, DestinationInEdi,
                                                                        CountInEcx(0)}},
    {"repne scasd with ECX 0", "F2 AF", CompareFlags, StatusFlagCombos, {DestinationInEdi, CountInEcx(0)}},
    {"repe cmpsb (67) with CX 0", "67 F3 A6", CompareFlags, StatusFlagCombos, {CountInEcx(0x00050000)}},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(StringSingle, SingleCases);
DIFF_CASE_TABLE(StringRepeated, RepeatedCases);
DIFF_CASE_TABLE(StringCompare, RepeatedCompareCases);
