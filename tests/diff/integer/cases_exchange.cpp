// CMPXCHG, CMPXCHG8B and XADD: both outcomes of the comparisons, the
// accumulator as either operand, the byte registers, memory operands and
// one register for both operands of XADD.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

constexpr FlagMask CompareFlags = {0xFFFFFFFF, "CMPXCHG sets every status flag as CMP accumulator,E does"};
constexpr FlagMask AddFlags = {0xFFFFFFFF, "XADD sets every status flag as ADD does"};
// Every initial status-flag combination shows that CMPXCHG8B keeps the
// flags it does not define.
constexpr FlagMask Compare8BFlags = {0xFFFFFFFF, "CMPXCHG8B sets ZF by the comparison and keeps every other flag"};

constexpr RegisterPin Pin(uint8_t reg, uint32_t value) { return {reg, value}; }
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
constexpr uint32_t Swept = SweepRegisters | StatusFlagCombos;

// Absolute operands are at ScratchData + 0x40: "40 00 71 00".
// clang-format off
constexpr DiffCase CompareExchangeCases[] = {
    {"cmpxchg ecx, ebx equal", "0F B1 D9", CompareFlags, StatusFlagCombos, {Pin(EAX, 5), Pin(ECX, 5), Pin(EBX, 7)}},
    {"cmpxchg ecx, ebx with the accumulator above", "0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 9), Pin(ECX, 5), Pin(EBX, 7)}},
    {"cmpxchg ecx, ebx with the accumulator below", "0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 3), Pin(ECX, 5), Pin(EBX, 7)}},
    // Above unsigned, less signed.
    {"cmpxchg ecx, ebx with -1 against 1", "0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 0xFFFFFFFF), Pin(ECX, 1), Pin(EBX, 7)}},
    {"cmpxchg ecx, ebx overflowing: 0x80000000 - 1", "0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 0x80000000), Pin(ECX, 1), Pin(EBX, 7)}},
    // Not equal: AX takes CX, the upper half of EAX stays.
    {"cmpxchg cx, bx overflowing: 1 - 0x8000", "66 0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 0x12340001), Pin(ECX, 0x56788000), Pin(EBX, 0x9ABC0007)}},
    {"cmpxchg cx, bx equal in the low halves", "66 0F B1 D9", CompareFlags, StatusFlagCombos,
     {Pin(EAX, 0x12348000), Pin(ECX, 0x56788000), Pin(EBX, 0x9ABC0007)}},
    {"cmpxchg ecx, ebx over pairs of EAX and ECX", "0F B1 D9", CompareFlags, OperandPairs, {}, 0, EAX, ECX},
    // E is the accumulator: always equal, so EAX takes ECX.
    {"cmpxchg eax, ecx", "0F B1 C8", CompareFlags, Swept},
    // G is the accumulator: equal writes ECX with itself, else EAX takes ECX.
    {"cmpxchg ecx, eax over pairs", "0F B1 C1", CompareFlags, OperandPairs, {}, 0, EAX, ECX},
    // AL against AH: the sweep values have them equal and different.
    {"cmpxchg ah, bl", "0F B0 DC", CompareFlags, Swept},
    {"cmpxchg bh, dl", "0F B0 D7", CompareFlags, OperandPairs, {}, 0, EAX, EBX},
    // Memory: loaded first for equal, and inverted for not equal.
    {"mov eax, [m]; cmpxchg [m], ebx", "A1 40 00 71 00 0F B1 1D 40 00 71 00", CompareFlags, Swept},
    {"mov eax, [m]; not eax; cmpxchg [m], ebx", "A1 40 00 71 00 F7 D0 0F B1 1D 40 00 71 00", CompareFlags, Swept},
    {"mov al, [m]; cmpxchg byte [m], bl", "A0 40 00 71 00 0F B0 1D 40 00 71 00", CompareFlags, Swept},
    {"mov al, [m]; not al; cmpxchg byte [m], bl", "A0 40 00 71 00 F6 D0 0F B0 1D 40 00 71 00", CompareFlags, Swept},
    {"mov ax, [m]; cmpxchg word [m], bx", "66 A1 40 00 71 00 66 0F B1 1D 40 00 71 00", CompareFlags, Swept},
    {"mov ax, [m]; not ax; cmpxchg word [m], bx", "66 A1 40 00 71 00 66 F7 D0 66 0F B1 1D 40 00 71 00",
     CompareFlags, Swept},
    {"cmpxchg dword [ebx+2], esi", "0F B1 73 02", CompareFlags, Swept, {DataInEbx}},
};
// clang-format on

struct QuadOperand {
  const char* text;
  const char* bytes;
  uint8_t disp;  // of [ebx+disp], for the loads before it
};

// clang-format off
constexpr QuadOperand QuadOperands[] = {
    /* 0F C7 0B */ {"[ebx]", "0F C7 0B", 0},
    /* 0F C7 4B 08 */ {"[ebx+8]", "0F C7 4B 08", 8},
    /* 66 0F C7 4B 04: still 64 bits */ {"[ebx+4] (66)", "66 0F C7 4B 04", 4},
};

// EDX:EAX loaded from the quadword, then made to differ in a half or both.
constexpr struct { const char* text; const char* bytes; } QuadOutcomes[] = {
    {"equal", ""},
    {"low half differs", "F7 D0 "},
    {"high half differs", "F7 D2 "},
    {"both halves differ", "F7 D0 F7 D2 "},
};
// clang-format on

const std::vector<DiffCase>& CompareExchange8BRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (const QuadOperand& operand : QuadOperands)
      for (const auto& outcome : QuadOutcomes) {
        DiffCase row = {};
        row.text = g.Text("cmpxchg8b qword %s, %s", operand.text, outcome.text);
        row.bytes = g.Text("8B 43 %02X 8B 53 %02X %s%s", operand.disp, operand.disp + 4, outcome.bytes, operand.bytes);
        row.flags = Compare8BFlags;
        row.states = StatusFlagCombos;
        row.pins[0] = DataInEbx;
        g.Add(row);
      }
    return g;
  }();
  return rows.Rows();
}

// clang-format off
constexpr DiffCase ExchangeAddCases[] = {
    {"xadd ecx, ebx: 0x80000000 + 0x80000001", "0F C1 D9", AddFlags, StatusFlagCombos,
     {Pin(ECX, 0x80000000), Pin(EBX, 0x80000001)}},
    {"xadd ah, bl: 0x7F + 1", "0F C0 DC", AddFlags, StatusFlagCombos, {Pin(EAX, 0x12347F56), Pin(EBX, 0xABCDEF01)}},
    {"xadd cx, bx: 0xFFFF + 2", "66 0F C1 D9", AddFlags, StatusFlagCombos,
     {Pin(ECX, 0x1234FFFF), Pin(EBX, 0x56780002)}},
    {"xadd eax, ebx over pairs", "0F C1 D8", AddFlags, OperandPairs},
    {"mov ebx, [m]; neg ebx; xadd [m], ebx: the sum is 0", "8B 1D 40 00 71 00 F7 DB 0F C1 1D 40 00 71 00", AddFlags,
     Swept},
    {"xadd dword [ebx+3], ecx", "0F C1 4B 03", AddFlags, Swept, {DataInEbx}},
    {"xadd byte [ebx], dh", "0F C0 33", AddFlags, Swept, {DataInEbx}},
    {"xadd word [ebx+1], si", "66 0F C1 73 01", AddFlags, Swept, {DataInEbx}},
    // One register for both: it keeps the sum.
    {"xadd ecx, ecx", "0F C1 C9", AddFlags, Swept},
    {"xadd ah, ah", "0F C0 E4", AddFlags, Swept},
    // AL takes AH, AH the sum.
    {"xadd ah, al", "0F C0 C4", AddFlags, Swept},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(CompareExchange, CompareExchangeCases);
DIFF_CASE_TABLE(CompareExchange8B, CompareExchange8BRows());
DIFF_CASE_TABLE(ExchangeAdd, ExchangeAddCases);
