// SHLD and SHRD, 16 and 32 bits, by imm8 and by CL, register and memory
// destinations, over the counts whose result the architecture defines.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

struct DoubleShift {
  const char* name;
  uint8_t byImm8, byCl;  // second opcode bytes after 0F
};

// clang-format off
constexpr DoubleShift DoubleShifts[] = {
    /* 0F A4, A5 */ {"shld", 0xA4, 0xA5},
    /* 0F AC, AD */ {"shrd", 0xAC, 0xAD},
};
// clang-format on

struct DoubleShiftWidth {
  uint32_t bits;
  const char* prefix;
  const char* destination;  // rm 3
  const char* source;       // reg 6
  const char* memory;
};

// clang-format off
constexpr DoubleShiftWidth DoubleShiftWidths[] = {
    /* 16 */ {16, "66 ", "bx", "si", "word"},
    /* 32 */ {32, "", "ebx", "esi", "dword"},
};
// clang-format on

constexpr FlagMask ZeroCount = {0xFFFFFFFF, "a count of 0 after the 5-bit mask changes no flag"};
constexpr FlagMask ByOne = {~FlagAF, "AF is undefined after a double shift by a non-zero count"};
constexpr FlagMask ByMore = {~(FlagAF | FlagOF), "OF is defined only for 1-bit double shifts; AF is undefined"};

FlagMask DoubleShiftFlags(uint32_t count) {
  const uint32_t n = count & 31;
  return n == 0 ? ZeroCount : n == 1 ? ByOne : ByMore;
}

constexpr uint32_t States = SweepRegisters | StatusFlagCombos;
constexpr RegisterPin DataInEdi = {EDI, ScratchData + 0x20};

// A 16-bit double shift by 17..31 leaves the destination and every flag
// undefined, so those counts are not compared; 32-bit ones mask to 0..31 and
// are all defined.
std::vector<uint32_t> DefinedCounts(uint32_t bits) {
  std::vector<uint32_t> counts;
  for (uint32_t n = 0; n <= 33; ++n)
    if (bits == 32 || (n & 31) <= 16) counts.push_back(n);
  return counts;
}

const std::vector<DiffCase>& DoubleShiftRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (const DoubleShift& op : DoubleShifts)
      for (const DoubleShiftWidth& w : DoubleShiftWidths)
        for (uint32_t count : DefinedCounts(w.bits)) {
          // ModRM F3: mod 3, reg 6 (the source), rm 3 (the destination).
          DiffCase row = {};
          row.text = g.Text("%s %s, %s, cl with CL = 0x%X", op.name, w.destination, w.source, count);
          row.bytes = g.Text("%s0F %02X F3", w.prefix, op.byCl);
          row.flags = DoubleShiftFlags(count);
          row.states = States;
          row.pins[0] = {ECX, 0xA5A5A500 | count};
          g.Add(row);
          // ModRM 37: mod 0, reg 6, rm 7: [edi].
          row.text = g.Text("%s %s [edi], %s, 0x%X", op.name, w.memory, w.source, count);
          row.bytes = g.Text("%s0F %02X 37 %02X", w.prefix, op.byImm8, count);
          row.pins[0] = DataInEdi;
          g.Add(row);
        }
    return g;
  }();
  return rows.Rows();
}

// clang-format off
constexpr DiffCase DoubleShiftExtraCases[] = {
    // Source and destination the same register: a rotate.
    {"shld eax, eax, 8", "0F A4 C0 08", ByMore, States},
    {"shrd dx, dx, 1", "66 0F AC D2 01", ByOne, States},
    // The count's upper bits are ignored: 0x21 is 1.
    {"shrd ebx, esi, 0x21", "0F AC F3 21", ByOne, States},
    {"shld bx, si, 0x30 (count 16)", "66 0F A4 F3 30", ByMore, States},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(AluDoubleShift, DoubleShiftRows());
DIFF_CASE_TABLE(AluDoubleShiftExtra, DoubleShiftExtraCases);
