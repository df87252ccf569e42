// PUSHF and POPF in both sizes, LAHF and SAHF: EFLAGS images through the
// stack and AH.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr uint32_t FlagIOPL = 0x3000;

// A user-mode POPF leaves IF and IOPL alone natively (no fault, the bits just
// stay), while the interpreter, which models no privilege, loads them. Every
// other bit, ID and TF included (TF never set: it would trap natively), is
// compared.
constexpr FlagMask PopfFlags = {~(FlagIF | FlagIOPL), "user-mode POPF cannot change IF or IOPL"};

// clang-format off
constexpr DiffCase FlagImageCases[] = {
    // The pushed image holds IF and ID as both runs start with them.
    {"pushfd", "9C", AllFlags, StatusFlagCombos | WithDirection},
    {"pushf", "66 9C", AllFlags, StatusFlagCombos | WithDirection},
    {"pushfd with AC set", "9C", AllFlags, StatusFlagCombos, {}, FlagAC},
    {"pushfd; pop eax", "9C 58", AllFlags, StatusFlagCombos | WithDirection},
    {"push eax; popfd", "50 9D", PopfFlags, FlagImagesInEax | WithDirection},
    // A 16-bit POPF writes the low half of EFLAGS only: AC and ID keep
    // their value whatever the image holds.
    {"push ax; popf", "66 50 66 9D", PopfFlags, FlagImagesInEax | WithDirection},
    {"push ax; popf with AC set before", "66 50 66 9D", PopfFlags, FlagImagesInEax, {}, FlagAC},
    {"ID cleared through popfd, then push ax; popf", "9C 81 34 24 00 00 20 00 9D 66 50 66 9D", PopfFlags,
     FlagImagesInEax},
    {"push 0xFEFF; popf keeps ID", "66 68 FF FE 66 9D", PopfFlags, StatusFlagCombos},
    {"ID cleared through popfd, then push 0xFEFF; popf", "9C 81 34 24 00 00 20 00 9D 66 68 FF FE 66 9D",
     PopfFlags, StatusFlagCombos},
    {"push eax; popfd with AC set before", "50 9D", PopfFlags, FlagImagesInEax, {}, FlagAC},
    // How a program finds CPUID: ID toggled through POPFD reads back toggled,
    // the original flags restored after (EAX the toggled image, EDX the first).
    {"the CPUID probe: pushfd; pushfd; pop eax; mov edx, eax; xor eax, 0x200000; push eax; popfd; pushfd; "
     "pop eax; popfd", "9C 9C 58 89 C2 35 00 00 20 00 50 9D 9C 58 9D", PopfFlags, StatusFlagCombos | WithDirection},
    {"ID toggled twice through [esp]: clear, then set again",
     "9C 81 34 24 00 00 20 00 9D 9C 81 34 24 00 00 20 00 9D 9C 58", PopfFlags, StatusFlagCombos},
    {"lahf", "9F", AllFlags, StatusFlagCombos},
    // SAHF loads SF ZF AF PF CF from AH; bits 1, 3 and 5 of AH do not reach EFLAGS, OF stays.
    {"sahf", "9E", AllFlags, SweepRegisters | StatusFlagCombos},
    {"lahf; mov ah, 0xFF; sahf", "9F B4 FF 9E", AllFlags, StatusFlagCombos},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(FlagImage, FlagImageCases);
