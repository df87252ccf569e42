// LEA: the address arithmetic of every ModRM and SIB form without touching
// memory, so every register can hold any value and every sum wraps. The
// 0x67 rows are the only way to run 16-bit addressing natively: a 16-bit
// address lies in the low 64 KiB, which a Linux process cannot map.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

// clang-format off
constexpr DiffCase Lea32Cases[] = {
    {"lea eax, [ebx+ecx]", "8D 04 0B", AllFlags, SweepRegisters},
    {"lea eax, [ebx+ecx*2+0x7F]", "8D 44 4B 7F", AllFlags, SweepRegisters},
    {"lea edx, [esi*4+0x12345678]", "8D 14 B5 78 56 34 12", AllFlags, SweepRegisters},
    {"lea ecx, [ebp-0x80]", "8D 4D 80", AllFlags, SweepRegisters},
    {"lea eax, [ebp+0] (mod 1 base ebp)", "8D 45 00", AllFlags, SweepRegisters},
    {"lea esi, [esp+eax*8+0x10]", "8D 74 C4 10", AllFlags, SweepRegisters},
    {"lea edi, [eax+eax]", "8D 3C 00", AllFlags, SweepRegisters},
    {"lea eax, [0xFFFFFFFF]", "8D 05 FF FF FF FF", AllFlags, SweepRegisters},
    {"lea ebx, [ebp+edi*8-0x7FFFFFFF]", "8D 9C FD 01 00 00 80", AllFlags, SweepRegisters},
    {"lea ecx, [edx+0x80000000]", "8D 8A 00 00 00 80", AllFlags, SweepRegisters},
    {"lea ecx, [eax] (SIB index 4 with scale 2 means no index)", "8D 0C 60", AllFlags, SweepRegisters},
    {"lea edx, [0x00010000] (SIB without base and index)", "8D 14 25 00 00 01 00", AllFlags, SweepRegisters},
    {"lea esp, [esp-8]", "8D 64 24 F8", AllFlags, SweepRegisters},
    {"lea ax, [ebx+esi] (16-bit destination)", "66 8D 04 33", AllFlags, SweepRegisters},
    {"lea eax, ds:[ebx+4] (override ignored)", "3E 8D 43 04", AllFlags, SweepRegisters},
};
// clang-format on

// Every rm under every mod: bx/bp/si/di sums, the disp16 form, and the
// truncation to 16 bits before the result is zero-extended.
// clang-format off
constexpr DiffCase Lea16Cases[] = {
    {"lea eax, [bx+si]", "67 8D 00", AllFlags, SweepRegisters},
    {"lea eax, [bx+di]", "67 8D 01", AllFlags, SweepRegisters},
    {"lea eax, [bp+si]", "67 8D 02", AllFlags, SweepRegisters},
    {"lea eax, [bp+di]", "67 8D 03", AllFlags, SweepRegisters},
    {"lea eax, [si]", "67 8D 04", AllFlags, SweepRegisters},
    {"lea eax, [di]", "67 8D 05", AllFlags, SweepRegisters},
    {"lea eax, [0x8765] (disp16)", "67 8D 06 65 87", AllFlags, SweepRegisters},
    {"lea eax, [bx]", "67 8D 07", AllFlags, SweepRegisters},
    {"lea ecx, [bx+si-0x80]", "67 8D 48 80", AllFlags, SweepRegisters},
    {"lea ecx, [bx+di+0x7F]", "67 8D 49 7F", AllFlags, SweepRegisters},
    {"lea ecx, [bp+si-1]", "67 8D 4A FF", AllFlags, SweepRegisters},
    {"lea ecx, [bp+di+1]", "67 8D 4B 01", AllFlags, SweepRegisters},
    {"lea ecx, [si-0x10]", "67 8D 4C F0", AllFlags, SweepRegisters},
    {"lea ecx, [di+0x40]", "67 8D 4D 40", AllFlags, SweepRegisters},
    {"lea ecx, [bp-0x7F]", "67 8D 4E 81", AllFlags, SweepRegisters},
    {"lea ecx, [bx+0x12]", "67 8D 4F 12", AllFlags, SweepRegisters},
    {"lea edx, [bx+si+0xFFFF]", "67 8D 90 FF FF", AllFlags, SweepRegisters},
    {"lea edx, [bx+di+0x8000]", "67 8D 91 00 80", AllFlags, SweepRegisters},
    {"lea edx, [bp+si+0x7FFF]", "67 8D 92 FF 7F", AllFlags, SweepRegisters},
    {"lea edx, [bp+di+0x1234]", "67 8D 93 34 12", AllFlags, SweepRegisters},
    {"lea edx, [si+0xFFF0]", "67 8D 94 F0 FF", AllFlags, SweepRegisters},
    {"lea edx, [di+0x0100]", "67 8D 95 00 01", AllFlags, SweepRegisters},
    {"lea edx, [bp+0xC000]", "67 8D 96 00 C0", AllFlags, SweepRegisters},
    {"lea edx, [bx+0x0001]", "67 8D 97 01 00", AllFlags, SweepRegisters},
    {"lea sp, [bp+si+4] (0x66 and 0x67)", "66 67 8D 62 04", AllFlags, SweepRegisters},
    // Not compared: on the CPU a repeated 0x67 is the same as one, while the
    // interpreter lets each 0x67 toggle the address size, so two cancel (a
    // deliberate rule no compiler output meets; the decoder tests cover it).
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Lea, Lea32Cases);
DIFF_CASE_TABLE(Lea16, Lea16Cases);
