// The two-operand ALU group (ADD OR ADC SBB AND SUB XOR CMP) in every
// encoding: E,G and G,E at each width, the accumulator with an immediate,
// the groups 80 81 82 83, register and memory operands, with and without
// 0x66. Then INC, DEC, TEST, NEG and NOT.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

constexpr FlagMask Arithmetic = {0xFFFFFFFF, "ADD ADC SUB SBB CMP INC DEC NEG define every flag they write"};
constexpr FlagMask Logic = {~FlagAF, "AND OR XOR TEST leave AF undefined"};

struct AluOperation {
  const char* name;
  bool logic;
};

// In opcode order: the operation k has the opcodes 8k..8k+5 and group member k.
// clang-format off
constexpr AluOperation AluOperations[] = {
    /* 0 */ {"add", false}, /* 1 */ {"or", true},   /* 2 */ {"adc", false}, /* 3 */ {"sbb", false},
    /* 4 */ {"and", true},  /* 5 */ {"sub", false}, /* 6 */ {"xor", true},  /* 7 */ {"cmp", false},
};
// clang-format on

constexpr int NoModRm = -1;
constexpr uint32_t Swept = SweepRegisters | StatusFlagCombos;
constexpr uint32_t Paired = OperandPairs | StatusFlagCombos;
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

struct AluForm {
  const char* operands;
  const char* prefix;  // "" or "66 "
  uint8_t opcode;      // 0..5: added to 8k; 0x80..0x83: the group opcode
  int modrm;           // for the groups without the member bits
  const char* tail;    // displacement and immediate bytes
  uint32_t states;
  RegisterPin pin = {};
  uint8_t pairFirst = EAX, pairSecond = EBX;
};

// clang-format off
constexpr AluForm AluForms[] = {
    // opcode 8k+0: Eb,Gb
    {"bl, cl", "", 0x00, 0xCB, "", Paired, {}, EBX, ECX},
    {"ah, dh", "", 0x00, 0xF4, "", Swept},
    {"byte [ebx+5], ch", "", 0x00, 0x6B, "05", Swept, DataInEbx},
    // 8k+1: Ev,Gv
    {"ebx, ecx", "", 0x01, 0xCB, "", Paired, {}, EBX, ECX},
    {"bx, cx", "66 ", 0x01, 0xCB, "", Paired, {}, EBX, ECX},
    {"dword [ebx], esi", "", 0x01, 0x33, "", Swept, DataInEbx},
    {"word [ebx+2], si", "66 ", 0x01, 0x73, "02", Swept, DataInEbx},
    // 8k+2: Gb,Eb
    {"cl, byte [ebx+7]", "", 0x02, 0x4B, "07", Swept, DataInEbx},
    {"dh, al", "", 0x02, 0xF0, "", Swept},
    // 8k+3: Gv,Ev
    {"edx, eax", "", 0x03, 0xD0, "", Paired, {}, EDX, EAX},
    {"esi, dword [ebx]", "", 0x03, 0x33, "", Swept, DataInEbx},
    {"si, word [ebx+1]", "66 ", 0x03, 0x73, "01", Swept, DataInEbx},
    // 8k+4: AL,Ib
    {"al, 0x01", "", 0x04, NoModRm, "01", Swept},
    {"al, 0x80", "", 0x04, NoModRm, "80", Swept},
    {"al, 0xFF", "", 0x04, NoModRm, "FF", Swept},
    // 8k+5: eAX,Iv
    {"eax, 1", "", 0x05, NoModRm, "01 00 00 00", Swept},
    {"eax, 0x80000000", "", 0x05, NoModRm, "00 00 00 80", Swept},
    {"ax, 0xFFFF", "66 ", 0x05, NoModRm, "FF FF", Swept},
    {"ax, 0x8000", "66 ", 0x05, NoModRm, "00 80", Swept},
    // group 80: Eb,Ib
    {"dh, 0x7F", "", 0x80, 0xC6, "7F", Swept},
    {"byte [ebx+3], 0x81", "", 0x80, 0x43, "03 81", Swept, DataInEbx},
    // group 82: the same as 80
    {"bl, 0xFF (82 form)", "", 0x82, 0xC3, "FF", Swept},
    // group 81: Ev,Iv
    {"edi, 0x7FFFFFFF", "", 0x81, 0xC7, "FF FF FF 7F", Swept},
    {"dword [ebx], 0x80000001", "", 0x81, 0x03, "01 00 00 80", Swept, DataInEbx},
    {"si, 0x8000", "66 ", 0x81, 0xC6, "00 80", Swept},
    // group 83: Ev,Ib sign-extended
    {"ebp, -1", "", 0x83, 0xC5, "FF", Swept},
    {"ebp, 0x7F", "", 0x83, 0xC5, "7F", Swept},
    {"di, -128", "66 ", 0x83, 0xC7, "80", Swept},
    {"word [ebx+6], 1", "66 ", 0x83, 0x43, "06 01", Swept, DataInEbx},
};
// clang-format on

const std::vector<DiffCase>& AluRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (uint32_t k = 0; k < 8; ++k) {
      const AluOperation& op = AluOperations[k];
      for (const AluForm& form : AluForms) {
        const bool group = form.opcode >= 0x80;
        const uint32_t opcode = group ? form.opcode : 8 * k + form.opcode;
        std::string bytes = g.Text("%s%02X", form.prefix, opcode);
        if (form.modrm != NoModRm) bytes += g.Text(" %02X", form.modrm | (group ? k << 3 : 0));
        if (*form.tail != 0) bytes += std::string(" ") + form.tail;
        DiffCase row = {};
        row.text = g.Text("%s %s", op.name, form.operands);
        row.bytes = g.Text("%s", bytes.c_str());
        row.flags = op.logic ? Logic : Arithmetic;
        row.states = form.states;
        row.pins[0] = form.pin;
        row.pairFirst = form.pairFirst;
        row.pairSecond = form.pairSecond;
        g.Add(row);
      }
    }
    return g;
  }();
  return rows.Rows();
}

constexpr FlagMask NoFlag = {0xFFFFFFFF, "NOT writes no flag"};

// clang-format off
constexpr DiffCase UnaryCases[] = {
    // INC and DEC: CF stays, so every flag is compared.
    {"inc eax", "40", Arithmetic, Swept},
    {"inc edi", "47", Arithmetic, Swept},
    {"dec ecx", "49", Arithmetic, Swept},
    {"dec esp", "4C", Arithmetic, Swept},
    {"inc si", "66 46", Arithmetic, Swept},
    {"dec bx", "66 4B", Arithmetic, Swept},
    {"inc ah", "FE C4", Arithmetic, Swept},
    {"dec bl", "FE CB", Arithmetic, Swept},
    {"inc byte [ebx]", "FE 03", Arithmetic, Swept, {DataInEbx}},
    {"dec word [ebx+1]", "66 FF 4B 01", Arithmetic, Swept, {DataInEbx}},
    {"inc dword [ebx+2]", "FF 43 02", Arithmetic, Swept, {DataInEbx}},
    {"dec edx (FF form)", "FF CA", Arithmetic, Swept},
    // NEG
    {"neg al", "F6 D8", Arithmetic, Swept},
    {"neg bh", "F6 DF", Arithmetic, Swept},
    {"neg cx", "66 F7 D9", Arithmetic, Swept},
    {"neg esi", "F7 DE", Arithmetic, Swept},
    {"neg dword [ebx]", "F7 1B", Arithmetic, Swept, {DataInEbx}},
    {"neg byte [ebx+9]", "F6 5B 09", Arithmetic, Swept, {DataInEbx}},
    // NOT
    {"not dl", "F6 D2", NoFlag, Swept},
    {"not ah", "F6 D4", NoFlag, Swept},
    {"not bp", "66 F7 D5", NoFlag, Swept},
    {"not edi", "F7 D7", NoFlag, Swept},
    {"not word [ebx+3]", "66 F7 53 03", NoFlag, Swept, {DataInEbx}},
    // TEST in its encodings; F6 /1 and F7 /1 are TEST again.
    {"test bl, ch", "84 EB", Logic, Swept},
    {"test ecx, edx", "85 D1", Logic, Paired, {}, 0, ECX, EDX},
    {"test si, di", "66 85 FE", Logic, Paired, {}, 0, ESI, EDI},
    {"test byte [ebx], al", "84 03", Logic, Swept, {DataInEbx}},
    {"test al, 0x81", "A8 81", Logic, Swept},
    {"test eax, 0x80000001", "A9 01 00 00 80", Logic, Swept},
    {"test ax, 0x00FF", "66 A9 FF 00", Logic, Swept},
    {"test dh, 0x80", "F6 C6 80", Logic, Swept},
    {"test dh, 0x80 (F6 /1)", "F6 CE 80", Logic, Swept},
    {"test dword [ebx], 0xFFFF0000", "F7 03 00 00 FF FF", Logic, Swept, {DataInEbx}},
    {"test di, 0x8000 (F7 /1)", "66 F7 CF 00 80", Logic, Swept},
    // Chains: the carry of one feeds the next, as multi-word arithmetic does.
    {"add eax, ebx; adc edx, ecx", "01 D8 11 CA", Arithmetic, Paired},
    {"sub eax, ebx; sbb edx, ecx", "29 D8 19 CA", Arithmetic, Paired},
    {"cmp eax, ebx; sbb ecx, ecx", "39 D8 19 C9", Arithmetic, Paired},
    {"neg eax; adc edx, 0; neg edx", "F7 D8 83 D2 00 F7 DA", Arithmetic, Paired, {}, 0, EAX, EDX},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(AluGroup, AluRows());
DIFF_CASE_TABLE(AluUnary, UnaryCases);
