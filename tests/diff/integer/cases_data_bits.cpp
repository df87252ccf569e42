// BT, BTS, BTR, BTC with register and immediate bit offsets, on registers and
// on memory (where a register offset also selects the element, signed);
// BSF and BSR; BSWAP.
//
// Left out: BSWAP under 0x66, whose result the architecture leaves
// undefined (the interpreter swaps all 32 bits).
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// The bit tests define CF (the bit) and leave ZF alone; OF, SF, AF and PF
// are undefined.
constexpr FlagMask BitTestFlags = {~(FlagOF | FlagSF | FlagAF | FlagPF),
                                   "BT/BTS/BTR/BTC: CF is the bit, ZF unchanged; OF SF AF PF undefined"};
// The bit scans define ZF only; CF, OF, SF, AF and PF are undefined.
constexpr FlagMask BitScanFlags = {~(FlagCF | FlagOF | FlagSF | FlagAF | FlagPF),
                                   "BSF/BSR: ZF tells a zero source; CF OF SF AF PF undefined"};

// The operand sits in the middle of the scratch data so that offsets of
// either sign stay inside it.
constexpr RegisterPin OperandInEbx = {EBX, ScratchData + 0x80};
constexpr RegisterPin OffsetInEcx(uint32_t offset) { return {ECX, offset}; }

// clang-format off
constexpr DiffCase BitTestRegisterCases[] = {
    {"bt eax, ebx", "0F A3 D8", BitTestFlags, OperandPairs | StatusFlagCombos},
    {"bts eax, ebx", "0F AB D8", BitTestFlags, OperandPairs | StatusFlagCombos},
    {"btr eax, ebx", "0F B3 D8", BitTestFlags, OperandPairs | StatusFlagCombos},
    {"btc eax, ebx", "0F BB D8", BitTestFlags, OperandPairs | StatusFlagCombos},
    {"bt ax, bx", "66 0F A3 D8", BitTestFlags, OperandPairs | StatusFlagCombos},
    {"bts ax, bx", "66 0F AB D8", BitTestFlags, OperandPairs},
    {"btr ax, bx", "66 0F B3 D8", BitTestFlags, OperandPairs},
    {"btc ax, bx", "66 0F BB D8", BitTestFlags, OperandPairs},
    {"bt eax, 33", "0F BA E0 21", BitTestFlags, SweepRegisters | StatusFlagCombos},
    {"bts ecx, 31", "0F BA E9 1F", BitTestFlags, SweepRegisters},
    {"btr edx, 0", "0F BA F2 00", BitTestFlags, SweepRegisters},
    {"btc esi, 0xFF", "0F BA FE FF", BitTestFlags, SweepRegisters},
    {"bt di, 17", "66 0F BA E7 11", BitTestFlags, SweepRegisters},
    {"btc bx, 15", "66 0F BA FB 0F", BitTestFlags, SweepRegisters},
};
// clang-format on

// clang-format off
constexpr DiffCase BitTestMemoryCases[] = {
    {"bts [ebx], ecx with 35", "0F AB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(35)}},
    {"bts [ebx], ecx with -1", "0F AB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(0xFFFFFFFF)}},
    {"bt [ebx], ecx with 1023", "0F A3 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(1023)}},
    {"btr [ebx], ecx with -1024", "0F B3 0B", BitTestFlags, SweepRegisters,
     {OperandInEbx, OffsetInEcx(0xFFFFFC00)}},
    {"btc [ebx], ecx with -33", "0F BB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(0xFFFFFFDF)}},
    {"bt [ebx+3], ecx with 7 (unaligned)", "0F A3 4B 03", BitTestFlags, SweepRegisters,
     {OperandInEbx, OffsetInEcx(7)}},
    {"bts [ebx], cx with 17", "66 0F AB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(17)}},
    {"bts [ebx], cx with -1", "66 0F AB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(0xFFFF)}},
    {"btr [ebx], cx with 0x3FF and the upper half of ECX set", "66 0F B3 0B", BitTestFlags, SweepRegisters,
     {OperandInEbx, OffsetInEcx(0xFFFF03FF)}},
    {"btc [ebx], cx with -0x200", "66 0F BB 0B", BitTestFlags, SweepRegisters, {OperandInEbx, OffsetInEcx(0xFE00)}},
    // An immediate offset never leaves the operand.
    {"bts dword [ebx], 35", "0F BA 2B 23", BitTestFlags, SweepRegisters, {OperandInEbx}},
    {"bt dword [ebx], 31", "0F BA 23 1F", BitTestFlags, SweepRegisters | StatusFlagCombos, {OperandInEbx}},
    {"btr word [ebx], 17", "66 0F BA 33 11", BitTestFlags, SweepRegisters, {OperandInEbx}},
    {"btc word [ebx], 15", "66 0F BA 3B 0F", BitTestFlags, SweepRegisters, {OperandInEbx}},
};
// clang-format on

// clang-format off
constexpr DiffCase BitScanCases[] = {
    // The sweep holds zero sources: ZF set and the destination kept.
    {"bsf ecx, eax", "0F BC C8", BitScanFlags, SweepRegisters | StatusFlagCombos},
    {"bsr ecx, eax", "0F BD C8", BitScanFlags, SweepRegisters | StatusFlagCombos},
    {"bsf eax, eax", "0F BC C0", BitScanFlags, SweepRegisters},
    {"bsr edx, [ebx]", "0F BD 13", BitScanFlags, SweepRegisters, {OperandInEbx}},
    {"bsf esi, [ebx+1]", "0F BC 73 01", BitScanFlags, SweepRegisters, {OperandInEbx}},
    {"bsf cx, ax", "66 0F BC C8", BitScanFlags, SweepRegisters},
    {"bsr cx, ax", "66 0F BD C8", BitScanFlags, SweepRegisters},
    {"bsr di, [ebx]", "66 0F BD 3B", BitScanFlags, SweepRegisters, {OperandInEbx}},
};
// clang-format on

// clang-format off
constexpr DiffCase ByteSwapCases[] = {
    {"bswap eax", "0F C8", AllFlags, SweepRegisters},
    {"bswap ecx", "0F C9", AllFlags, SweepRegisters},
    {"bswap edx", "0F CA", AllFlags, SweepRegisters},
    {"bswap ebx", "0F CB", AllFlags, SweepRegisters},
    {"bswap esp", "0F CC", AllFlags, SweepRegisters},
    {"bswap ebp", "0F CD", AllFlags, SweepRegisters},
    {"bswap esi", "0F CE", AllFlags, SweepRegisters},
    {"bswap edi", "0F CF", AllFlags, SweepRegisters},
    {"bswap eax twice", "0F C8 0F C8", AllFlags, SweepRegisters},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(BitTestRegister, BitTestRegisterCases);
DIFF_CASE_TABLE(BitTestMemory, BitTestMemoryCases);
DIFF_CASE_TABLE(BitScan, BitScanCases);
DIFF_CASE_TABLE(ByteSwap, ByteSwapCases);
