// DAA, DAS, AAA and AAS over every AL value under every combination of CF
// and AF. One row runs 32 such cases in sequence: each sets AX and the flags
// (MOV AX; SAHF), adjusts, and pushes what the adjustment defines, so the
// stack page holds one result per case. A memory difference at offset
// 0x800 - 4 * (n + 1) below the scratch base is the row's case n.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

constexpr FlagMask DecimalFlags = {~FlagOF, "DAA and DAS leave OF undefined"};
constexpr FlagMask AsciiFlags = {~(FlagSF | FlagZF | FlagPF | FlagOF),
                                 "AAA and AAS define only AF and CF; SF ZF PF OF are undefined"};
constexpr FlagMask AfterAnd = {~FlagAF, "the row ends with AND, which leaves AF undefined"};

constexpr uint32_t Swept = SweepRegisters | StatusFlagCombos;

struct Adjust {
  const char* name;
  uint8_t opcode;
  bool ascii;  // AAA AAS: AH is an operand too, and only CF and AF are defined
};

// clang-format off
constexpr Adjust Adjusts[] = {
    /* 27 */ {"daa", 0x27, false},
    /* 2F */ {"das", 0x2F, false},
    /* 37 */ {"aaa", 0x37, true},
    /* 3F */ {"aas", 0x3F, true},
};
// clang-format on

// SAHF images of the four carry-in combinations.
constexpr uint32_t CarryIns[] = {0x00, FlagCF, FlagAF, FlagCF | FlagAF};
constexpr uint32_t ValuesPerRow = 8;

const std::vector<DiffCase>& DecimalRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (const Adjust& op : Adjusts)
      for (uint32_t first = 0; first < 256; first += ValuesPerRow) {
        std::string bytes;
        for (uint32_t al = first; al < first + ValuesPerRow; ++al)
          for (uint32_t flags : CarryIns) {
            if (!bytes.empty()) bytes += ' ';
            bytes += g.Text("66 B8 %02X %02X 9E", al, flags);  // mov ax, flags:al; sahf
            if (op.ascii) {
              // AH gets a value of its own, the edges 0x00 and 0xFF among them.
              const uint32_t ah = (al * 0x1D + flags * 3) & 0xFF;
              // mov ah; adjust; pushfd; and dword [esp], CF|AF; push eax
              bytes += g.Text(" B4 %02X %02X 9C 83 24 24 11 50", ah, op.opcode);
            } else {
              bytes += g.Text(" %02X 9F 50", op.opcode);  // adjust; lahf (SF ZF AF PF CF); push eax
            }
          }
        DiffCase row = {};
        row.text = g.Text("%s for AL 0x%02X-0x%02X under each CF and AF", op.name, first, first + ValuesPerRow - 1);
        row.bytes = g.Text("%s", bytes.c_str());
        row.flags = op.ascii ? AfterAnd : DecimalFlags;
        row.states = SweepRegisters;
        g.Add(row);
      }
    return g;
  }();
  return rows.Rows();
}

// clang-format off
constexpr DiffCase DecimalCases[] = {
    {"daa", "27", DecimalFlags, Swept},
    {"das", "2F", DecimalFlags, Swept},
    {"aaa", "37", AsciiFlags, Swept},
    {"aas", "3F", AsciiFlags, Swept},
    // As compilers of packed BCD use them, after the add or subtract.
    {"add al, bl; daa", "00 D8 27", DecimalFlags, OperandPairs},
    {"sub al, bl; das", "28 D8 2F", DecimalFlags, OperandPairs},
    {"add al, bl; aaa", "00 D8 37", AsciiFlags, OperandPairs},
    {"sub al, bl; aas", "28 D8 3F", AsciiFlags, OperandPairs},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(AluDecimalEvery, DecimalRows());
DIFF_CASE_TABLE(AluDecimal, DecimalCases);
