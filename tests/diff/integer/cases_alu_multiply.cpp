// MUL, IMUL in its three forms, DIV, IDIV, AAM and AAD: every width,
// register and memory operands, and the divides that fault. A row either
// always completes or always faults natively, so the dividends and divisors
// of the divide rows are pinned or shaped by the instructions before them.
#include <signal.h>

#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

constexpr FlagMask Multiply = {~(FlagSF | FlagZF | FlagAF | FlagPF),
                               "MUL and IMUL define only CF and OF; SF ZF AF PF are undefined"};
constexpr FlagMask Divide = {~StatusFlags, "DIV and IDIV leave every status flag undefined"};
constexpr FlagMask AsciiMultiplyDivide = {~(FlagOF | FlagAF | FlagCF),
                                          "AAM and AAD define SF ZF PF; OF AF CF are undefined"};
constexpr FlagMask Faulted = {0xFFFFFFFF, "a faulting divide changes no flag"};

constexpr uint32_t Swept = SweepRegisters | StatusFlagCombos;
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

// clang-format off
constexpr DiffCase MultiplyCases[] = {
    // MUL
    {"mul bl", "F6 E3", Multiply, OperandPairs},
    {"mul ah", "F6 E4", Multiply, Swept},
    {"mul cx", "66 F7 E1", Multiply, OperandPairs, {}, 0, EAX, ECX},
    {"mul edi", "F7 E7", Multiply, OperandPairs, {}, 0, EAX, EDI},
    {"mul eax", "F7 E0", Multiply, Swept},
    {"mul byte [ebx]", "F6 23", Multiply, Swept, {DataInEbx}},
    {"mul word [ebx+2]", "66 F7 63 02", Multiply, Swept, {DataInEbx}},
    {"mul dword [ebx+4]", "F7 63 04", Multiply, Swept, {DataInEbx}},
    // IMUL, one operand
    {"imul bl", "F6 EB", Multiply, OperandPairs},
    {"imul cx", "66 F7 E9", Multiply, OperandPairs, {}, 0, EAX, ECX},
    {"imul edi", "F7 EF", Multiply, OperandPairs, {}, 0, EAX, EDI},
    {"imul edx (the high half is also the operand)", "F7 EA", Multiply, OperandPairs, {}, 0, EAX, EDX},
    {"imul byte [ebx+1]", "F6 6B 01", Multiply, Swept, {DataInEbx}},
    {"imul word [ebx]", "66 F7 2B", Multiply, Swept, {DataInEbx}},
    {"imul dword [ebx]", "F7 2B", Multiply, Swept, {DataInEbx}},
    // IMUL, two operands
    {"imul ecx, edx", "0F AF CA", Multiply, OperandPairs, {}, 0, ECX, EDX},
    {"imul cx, dx", "66 0F AF CA", Multiply, OperandPairs, {}, 0, ECX, EDX},
    {"imul esi, dword [ebx]", "0F AF 33", Multiply, Swept, {DataInEbx}},
    {"imul si, word [ebx+6]", "66 0F AF 73 06", Multiply, Swept, {DataInEbx}},
    // IMUL, three operands
    {"imul eax, ecx, 0x12345678", "69 C1 78 56 34 12", Multiply, Swept},
    {"imul eax, ecx, -1", "69 C1 FF FF FF FF", Multiply, Swept},
    {"imul si, di, 0x8000", "66 69 F7 00 80", Multiply, Swept},
    {"imul si, di, 0x7FFF", "66 69 F7 FF 7F", Multiply, Swept},
    {"imul edx, ebx, -1", "6B D3 FF", Multiply, Swept},
    {"imul edx, ebx, 0x7F", "6B D3 7F", Multiply, Swept},
    {"imul dx, bx, -128", "66 6B D3 80", Multiply, Swept},
    {"imul eax, dword [ebx], 3", "6B 03 03", Multiply, Swept, {DataInEbx}},
    {"imul ax, word [ebx+2], -2", "66 6B 43 02 FE", Multiply, Swept, {DataInEbx}},
    {"imul ebp, dword [ebx+8], 0x10000", "69 6B 08 00 00 01 00", Multiply, Swept, {DataInEbx}},
    // A multiply whose CF feeds the next instruction.
    {"mul ecx; adc edx, 0", "F7 E1 83 D2 00", {0xFFFFFFFF, "ADC defines every flag; its carry-in is MUL's CF"},
     OperandPairs, {}, 0, EAX, ECX},
};
// clang-format on

// Divisors for the completing rows; dividends are kept below divisor x 2^w.
constexpr uint32_t Divisors32[] = {1, 2, 3, 7, 10, 0x10, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
constexpr uint32_t Divisors16[] = {1, 2, 3, 7, 10, 0x100, 0x7FFF, 0x8000, 0xFFFF};
constexpr uint32_t Divisors8[] = {1, 2, 3, 7, 10, 0x10, 0x7F, 0x80, 0xFF};
// Signed divisors other than -1 (which would overflow for the most negative dividend).
constexpr uint32_t SignedDivisors32[] = {1, 2, 3, 7, 0xFFFFFFFE, 0xFFFFFFF9, 0x7FFFFFFF, 0x80000000, 0x10000};
constexpr uint32_t SignedDivisors16[] = {1, 2, 3, 7, 0xFFFE, 0xFFF9, 0x7FFF, 0x8000, 0x100};
constexpr uint32_t SignedDivisors8[] = {1, 2, 3, 7, 0xFE, 0xF9, 0x7F, 0x80, 0x10};

const std::vector<DiffCase>& DivideRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    auto add = [&g](const char* text, const char* bytes, uint32_t ecx, RegisterPin second = {}) {
      DiffCase row = {};
      row.text = text;
      row.bytes = bytes;
      row.flags = Divide;
      row.states = Swept;
      row.pins[0] = {ECX, ecx};
      row.pins[1] = second;
      g.Add(row);
    };
    // Unsigned: the high half of the dividend once 0 and once divisor - 1,
    // the most that still gives a quotient that fits.
    for (uint32_t d : Divisors32) {
      add(g.Text("div ecx with ECX = 0x%X, EDX = 0", d), "F7 F1", d, {EDX, 0});
      add(g.Text("div ecx with ECX = 0x%X, EDX = 0x%X", d, d - 1), "F7 F1", d, {EDX, d - 1});
    }
    for (uint32_t d : Divisors16) {
      add(g.Text("div cx with CX = 0x%X, DX = 0", d), "66 F7 F1", 0xC3C30000 | d, {EDX, 0x3C3C0000});
      add(g.Text("div cx with CX = 0x%X, DX = 0x%X", d, d - 1), "66 F7 F1", 0xC3C30000 | d,
          {EDX, 0x3C3C0000 | (d - 1)});
    }
    for (uint32_t d : Divisors8) {
      add(g.Text("mov ah, 0; div cl with CL = 0x%X", d), "B4 00 F6 F1", 0xC3C3C300 | d);
      add(g.Text("mov ah, 0x%X; div cl with CL = 0x%X", d - 1, d), g.Text("B4 %02X F6 F1", d - 1), 0xC3C3C300 | d);
    }
    // Signed, dividends sign-extended from the swept accumulator: the
    // quotient's magnitude is at most the dividend's, so it fits.
    for (uint32_t d : SignedDivisors32) add(g.Text("cdq; idiv ecx with ECX = 0x%X", d), "99 F7 F9", d);
    for (uint32_t d : SignedDivisors16) add(g.Text("cwd; idiv cx with CX = 0x%X", d), "66 99 66 F7 F9", 0xC3C30000 | d);
    for (uint32_t d : SignedDivisors8) add(g.Text("cbw; idiv cl with CL = 0x%X", d), "66 98 F6 F9", 0xC3C3C300 | d);
    return g;
  }();
  return rows.Rows();
}

constexpr RegisterPin Pin(uint8_t reg, uint32_t value) { return {reg, value}; }

// clang-format off
constexpr DiffCase DividePinnedCases[] = {
    // The sign of the remainder follows the dividend; the quotient truncates toward zero.
    {"idiv ecx: -7 / 2", "F7 F9", Divide, Swept, {Pin(EAX, 0xFFFFFFF9), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 2)}},
    {"idiv ecx: 7 / -2", "F7 F9", Divide, Swept, {Pin(EAX, 7), Pin(EDX, 0), Pin(ECX, 0xFFFFFFFE)}},
    {"idiv ecx: -7 / -2", "F7 F9", Divide, Swept, {Pin(EAX, 0xFFFFFFF9), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 0xFFFFFFFE)}},
    // -2^32 / 2 = -2^31 fits exactly.
    {"idiv ecx: -2^32 / 2", "F7 F9", Divide, Swept, {Pin(EAX, 0), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 2)}},
    // 2^31 - 1 fits: (2^32 - 2) / 2, with the dividend's high half not a sign extension.
    {"idiv ecx: (2^32 - 2) / 2", "F7 F9", Divide, Swept, {Pin(EAX, 0xFFFFFFFE), Pin(EDX, 0), Pin(ECX, 2)}},
    {"idiv ecx: -2^31 / 1", "F7 F9", Divide, Swept, {Pin(EAX, 0x80000000), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 1)}},
    {"idiv ecx: (2^62 - 2^32) / (2^31 - 1) is 2^31 - 2", "F7 F9", Divide, Swept, {Pin(EAX, 0), Pin(EDX, 0x3FFFFFFF), Pin(ECX, 0x7FFFFFFF)}},
    {"idiv ecx by -1", "F7 F9", Divide, Swept, {Pin(EAX, 0x80000001), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 0xFFFFFFFF)}},
    {"idiv cx: -32768 / 1", "66 F7 F9", Divide, Swept, {Pin(EAX, 0x12348000), Pin(EDX, 0x5678FFFF), Pin(ECX, 1)}},
    {"idiv cx: 32767 / -1", "66 F7 F9", Divide, Swept, {Pin(EAX, 0x00007FFF), Pin(EDX, 0), Pin(ECX, 0xFFFF)}},
    {"idiv bl: -128 / 1", "F6 FB", Divide, Swept, {Pin(EAX, 0xFF80), Pin(EBX, 1)}},
    {"idiv bl: 127 / -1", "F6 FB", Divide, Swept, {Pin(EAX, 0x007F), Pin(EBX, 0xFF)}},
    {"idiv bh: -300 / 3", "F6 FF", Divide, Swept, {Pin(EAX, 0xFED4), Pin(EBX, 0x0300)}},
    // Memory divisors: the pattern is replaced by a known value first.
    {"mov dword [ebx], 9; div dword [ebx]", "C7 03 09 00 00 00 F7 33", Divide, Swept,
     {DataInEbx, Pin(EDX, 8)}},
    {"mov word [ebx+2], 0x8000; idiv word [ebx+2]", "66 C7 43 02 00 80 66 F7 7B 02", Divide, Swept,
     {DataInEbx, Pin(EDX, 0x00001234)}},
    {"mov byte [ebx+1], 0xF0; div byte [ebx+1]", "C6 43 01 F0 F6 73 01", Divide, Swept,
     {DataInEbx, Pin(EAX, 0x0000EFFF)}},
};
// clang-format on

// clang-format off
constexpr DiffCase DivideFaultCases[] = {
    {"div cl with CL = 0", "F6 F1", Faulted, Swept, {Pin(ECX, 0xFFFFFF00)}, 0, 0, 3, SIGFPE},
    {"div cx with CX = 0", "66 F7 F1", Faulted, Swept, {Pin(ECX, 0xFFFF0000)}, 0, 0, 3, SIGFPE},
    {"div ecx with ECX = 0", "F7 F1", Faulted, Swept, {Pin(ECX, 0)}, 0, 0, 3, SIGFPE},
    {"idiv ecx with ECX = 0", "F7 F9", Faulted, Swept, {Pin(ECX, 0)}, 0, 0, 3, SIGFPE},
    {"idiv bh with BH = 0", "F6 FF", Faulted, Swept, {Pin(EBX, 0x12340012)}, 0, 0, 3, SIGFPE},
    // Quotients that do not fit.
    {"mov ah, 0x10; div cl with CL = 0x10", "B4 10 F6 F1", Faulted, Swept, {Pin(ECX, 0x10)}, 0, 0, 3, SIGFPE},
    {"div cx with DX = CX", "66 F7 F1", Faulted, Swept, {Pin(ECX, 0x8000), Pin(EDX, 0x8000)}, 0, 0, 3, SIGFPE},
    {"div ecx with EDX = ECX", "F7 F1", Faulted, Swept, {Pin(ECX, 7), Pin(EDX, 7)}, 0, 0, 3, SIGFPE},
    {"div ecx with 2^32 / 1", "F7 F1", Faulted, Swept, {Pin(ECX, 1), Pin(EDX, 1), Pin(EAX, 0)}, 0, 0, 3, SIGFPE},
    {"idiv ecx: -2^31 / -1", "F7 F9", Faulted, Swept,
     {Pin(EAX, 0x80000000), Pin(EDX, 0xFFFFFFFF), Pin(ECX, 0xFFFFFFFF)}, 0, 0, 3, SIGFPE},
    {"idiv ecx: 2^32 / 2 is 2^31", "F7 F9", Faulted, Swept, {Pin(EAX, 0), Pin(EDX, 1), Pin(ECX, 2)}, 0, 0, 3,
     SIGFPE},
    {"idiv ecx: -2^32 - 2 / 2 is below -2^31", "F7 F9", Faulted, Swept,
     {Pin(EAX, 0xFFFFFFFE), Pin(EDX, 0xFFFFFFFE), Pin(ECX, 2)}, 0, 0, 3, SIGFPE},
    {"idiv cx: -32768 / -1", "66 F7 F9", Faulted, Swept, {Pin(EAX, 0x8000), Pin(EDX, 0xFFFF), Pin(ECX, 0xFFFF)}, 0,
     0, 3, SIGFPE},
    {"idiv cl: 128 / 1", "F6 F9", Faulted, Swept, {Pin(EAX, 0x0080), Pin(ECX, 1)}, 0, 0, 3, SIGFPE},
    {"cbw; idiv cl: -128 / -1", "66 98 F6 F9", Faulted, Swept, {Pin(EAX, 0x80), Pin(ECX, 0xFF)}, 0, 0, 3, SIGFPE},
    {"idiv ebx with EDX:EAX = 2^62 and EBX = 2", "F7 FB", Faulted, Swept,
     {Pin(EAX, 0), Pin(EDX, 0x40000000), Pin(EBX, 2)}, 0, 0, 3, SIGFPE},
    // A prefix: EIP stops at the prefix, not at the opcode.
    {"div cx with CX = 0 behind two prefixes", "3E 66 F7 F1", Faulted, Swept, {Pin(ECX, 0)}, 0, 0, 3, SIGFPE},
    // The instruction before the fault completes.
    {"add eax, 1; div ecx with ECX = 0", "83 C0 01 F7 F1", Faulted, Swept, {Pin(ECX, 0)}, 0, 0, 3, SIGFPE},
    {"mov byte [ebx], 0; div byte [ebx]", "C6 03 00 F6 33", Faulted, Swept, {DataInEbx}, 0, 0, 3, SIGFPE},
    {"aam 0", "D4 00", Faulted, Swept, {}, 0, 0, 3, SIGFPE},
};
// clang-format on

// clang-format off
constexpr DiffCase AsciiMultiplyDivideCases[] = {
    {"aam", "D4 0A", AsciiMultiplyDivide, Swept},
    {"aam 7", "D4 07", AsciiMultiplyDivide, Swept},
    {"aam 1", "D4 01", AsciiMultiplyDivide, Swept},
    {"aam 0xFF", "D4 FF", AsciiMultiplyDivide, Swept},
    {"aad", "D5 0A", AsciiMultiplyDivide, Swept},
    {"aad 7", "D5 07", AsciiMultiplyDivide, Swept},
    {"aad 0", "D5 00", AsciiMultiplyDivide, Swept},
    {"aad 0xFF", "D5 FF", AsciiMultiplyDivide, Swept},
    {"aam; aad undoes it", "D4 0A D5 0A", AsciiMultiplyDivide, Swept},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(AluMultiply, MultiplyCases);
DIFF_CASE_TABLE(AluDivide, DivideRows());
DIFF_CASE_TABLE(AluDividePinned, DividePinnedCases);
DIFF_CASE_TABLE(AluDivideFault, DivideFaultCases);
DIFF_CASE_TABLE(AluAsciiMultiplyDivide, AsciiMultiplyDivideCases);
