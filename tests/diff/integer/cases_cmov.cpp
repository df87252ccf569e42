// CMOVcc for all sixteen conditions over all 64 status-flag combinations,
// from a register and from memory, in both operand sizes. A false condition
// leaves the destination as it was: all 32 bits of it, and under 0x66 the
// upper half whatever the condition.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

// In opcode order: condition k is 0F 40+k.
constexpr const char* Conditions[16] = {"o", "no", "b", "ae", "e", "ne", "be", "a",
                                        "s", "ns", "p", "np", "l", "ge", "le", "g"};

struct CmovForm {
  const char* operands;
  const char* prefix;  // "" or "66 "
  uint8_t modrm;
  RegisterPin pin = {};
};

// clang-format off
constexpr CmovForm CmovForms[] = {
    /* 0F 4x C1 */ {"eax, ecx", "", 0xC1},
    /* 0F 4x 03 */ {"eax, [ebx]", "", 0x03, DataInEbx},
    /* 66 0F 4x C1 */ {"ax, cx", "66 ", 0xC1},
    /* 66 0F 4x 03 */ {"ax, word [ebx]", "66 ", 0x03, DataInEbx},
};
// clang-format on

const std::vector<DiffCase>& CmovRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (uint32_t k = 0; k < 16; ++k)
      for (const CmovForm& form : CmovForms) {
        DiffCase row = {};
        row.text = g.Text("cmov%s %s", Conditions[k], form.operands);
        row.bytes = g.Text("%s0F %02X %02X", form.prefix, 0x40 + k, form.modrm);
        row.flags = AllFlags;
        row.states = StatusFlagCombos;
        row.pins[0] = form.pin;
        g.Add(row);
      }
    return g;
  }();
  return rows.Rows();
}

}  // namespace

DIFF_CASE_TABLE(ConditionalMove, CmovRows());
