// LOCK before the instructions that may take it, with a memory destination:
// it changes nothing in what they do. Where it may not stand, the
// instruction is invalid (cases_faults.cpp).
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr FlagMask Arithmetic = {0xFFFFFFFF, "as without LOCK: ADD INC DEC NEG CMPXCHG XADD define every flag"};
constexpr FlagMask Logic = {~FlagAF, "as without LOCK: XOR leaves AF undefined"};
constexpr FlagMask BitTest = {~(FlagOF | FlagSF | FlagAF | FlagPF),
                              "as without LOCK: BTS and BTR set CF and keep ZF; OF SF AF PF undefined"};
constexpr FlagMask NoFlag = {0xFFFFFFFF, "as without LOCK: NOT and XCHG write no flag"};
constexpr FlagMask Compare8B = {0xFFFFFFFF, "as without LOCK: CMPXCHG8B sets ZF and keeps every other flag"};

constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
// A bit offset of 0x45 is bit 5 of the dword at [ebx+8].
constexpr RegisterPin OffsetInEax = {EAX, 0x45};
constexpr uint32_t Swept = SweepRegisters | StatusFlagCombos;

// clang-format off
constexpr DiffCase LockCases[] = {
    {"lock add [ebx], eax", "F0 01 03", Arithmetic, Swept, {DataInEbx}},
    {"lock add dword [ebx], 1", "F0 83 03 01", Arithmetic, Swept, {DataInEbx}},
    {"lock xor byte [ebx], 0xFF", "F0 80 33 FF", Logic, Swept, {DataInEbx}},
    {"lock inc dword [ebx]", "F0 FF 03", Arithmetic, Swept, {DataInEbx}},
    {"lock dec byte [ebx]", "F0 FE 0B", Arithmetic, Swept, {DataInEbx}},
    {"lock not dword [ebx]", "F0 F7 13", NoFlag, Swept, {DataInEbx}},
    {"lock neg dword [ebx]", "F0 F7 1B", Arithmetic, Swept, {DataInEbx}},
    {"lock bts [ebx], eax", "F0 0F AB 03", BitTest, Swept, {DataInEbx, OffsetInEax}},
    {"lock btr dword [ebx], 0", "F0 0F BA 33 00", BitTest, Swept, {DataInEbx}},
    {"lock xchg [ebx], eax", "F0 87 03", NoFlag, Swept, {DataInEbx}},
    {"lock xchg [ebx], al", "F0 86 03", NoFlag, Swept, {DataInEbx}},
    {"lock cmpxchg [ebx], ecx", "F0 0F B1 0B", Arithmetic, Swept, {DataInEbx}},
    {"lock xadd [ebx], eax", "F0 0F C1 03", Arithmetic, Swept, {DataInEbx}},
    {"lock cmpxchg8b qword [ebx]", "F0 0F C7 0B", Compare8B, Swept, {DataInEbx}},
    // Other prefixes on either side of it.
    {"66 lock add [ebx], ax", "66 F0 01 03", Arithmetic, Swept, {DataInEbx}},
    {"lock 66 ds add [ebx], ax", "F0 66 3E 01 03", Arithmetic, Swept, {DataInEbx}},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Lock, LockCases);
