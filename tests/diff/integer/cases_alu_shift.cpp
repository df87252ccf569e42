// Shifts and rotates, every operation at every width: by CL over the counts
// 0..33 (and a CL whose upper bits the 5-bit mask drops), by an imm8 on a
// memory operand, and by 1. The flags the hardware leaves undefined depend
// on the count, so each row carries the mask of its count.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"
#include "tests/diff/integer/cases_alu_rows.h"

namespace {

enum class Family { Logical, Arithmetic, Rotate };

struct ShiftOperation {
  const char* name;
  uint8_t reg;  // ModRM.reg in the shift group
  Family family;
};

// clang-format off
constexpr ShiftOperation ShiftOperations[] = {
    /* /0 */ {"rol", 0, Family::Rotate},
    /* /1 */ {"ror", 1, Family::Rotate},
    /* /2 */ {"rcl", 2, Family::Rotate},
    /* /3 */ {"rcr", 3, Family::Rotate},
    /* /4 */ {"shl", 4, Family::Logical},
    /* /5 */ {"shr", 5, Family::Logical},
    /* /7 */ {"sar", 7, Family::Arithmetic},
};
// clang-format on

struct ShiftWidth {
  uint32_t bits;
  const char* prefix;  // "66 " for 16 bits
  uint8_t byCl, byImm8, byOne;
  const char* reg;  // the register operand and its ModRM.rm
  uint8_t rm;
  const char* memory;  // size keyword of the memory form
};

// clang-format off
constexpr ShiftWidth ShiftWidths[] = {
    /* 8 */ {8, "", 0xD2, 0xC0, 0xD0, "bh", 7, "byte"},
    /* 16 */ {16, "66 ", 0xD3, 0xC1, 0xD1, "si", 6, "word"},
    /* 32 */ {32, "", 0xD3, 0xC1, 0xD1, "edx", 2, "dword"},
};
// clang-format on

constexpr FlagMask ZeroCount = {0xFFFFFFFF, "a count of 0 after the 5-bit mask changes no flag"};
constexpr FlagMask ShiftByOne = {~FlagAF, "AF is undefined after a shift by a non-zero count"};
constexpr FlagMask ShiftByMore = {~(FlagAF | FlagOF), "OF is defined only for 1-bit shifts; AF is undefined"};
constexpr FlagMask ShiftPastWidth = {~(FlagAF | FlagOF | FlagCF),
                                     "SHL and SHR by the operand width or more leave CF undefined for 8 and 16 "
                                     "bits; OF is defined only for 1-bit shifts; AF is undefined"};
constexpr FlagMask RotateByOne = {0xFFFFFFFF, "a 1-bit rotate defines CF and OF and leaves SF ZF AF PF alone"};
constexpr FlagMask RotateByMore = {~FlagOF,
                                   "OF is defined only for 1-bit rotates (the count after the 5-bit mask); CF is "
                                   "defined and SF ZF AF PF stay"};

FlagMask ShiftFlags(Family family, uint32_t bits, uint32_t count) {
  const uint32_t n = count & 31;
  if (n == 0) return ZeroCount;
  if (family == Family::Rotate) return n == 1 ? RotateByOne : RotateByMore;
  if (n == 1) return ShiftByOne;
  if (family == Family::Logical && bits < 32 && n >= bits) return ShiftPastWidth;
  return ShiftByMore;
}

constexpr uint32_t States = SweepRegisters | StatusFlagCombos;
constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};

// ModRM of the register form: mod 3, the group member, rm.
uint32_t RegisterModRm(uint32_t reg, uint32_t rm) { return 0xC0 | (reg << 3) | rm; }

// Counts of the CL rows: 0..33, and 0xE1, which the 5-bit mask makes 1.
std::vector<uint32_t> ClCounts() {
  std::vector<uint32_t> counts;
  for (uint32_t n = 0; n <= 33; ++n) counts.push_back(n);
  counts.push_back(0xE1);
  return counts;
}

// The counts of the memory rows: the edges of every width.
constexpr uint32_t MemoryCounts[] = {0, 1, 7, 8, 9, 16, 17, 31, 0x20};

const std::vector<DiffCase>& ShiftRows() {
  static GeneratedRows rows = [] {
    GeneratedRows g;
    for (const ShiftOperation& op : ShiftOperations)
      for (const ShiftWidth& w : ShiftWidths) {
        // Register operand by CL, the count in CL and junk above it.
        for (uint32_t count : ClCounts()) {
          DiffCase row = {};
          row.text = g.Text("%s %s, cl with CL = 0x%X", op.name, w.reg, count);
          row.bytes = g.Text("%s%02X %02X", w.prefix, w.byCl, RegisterModRm(op.reg, w.rm));
          row.flags = ShiftFlags(op.family, w.bits, count);
          row.states = States;
          row.pins[0] = {ECX, 0x5A5A5A00 | count};
          g.Add(row);
        }
        // Memory operand by imm8: ModRM 00 reg 011 is [ebx].
        for (uint32_t count : MemoryCounts) {
          DiffCase row = {};
          row.text = g.Text("%s %s [ebx], 0x%X", op.name, w.memory, count);
          row.bytes = g.Text("%s%02X %02X %02X", w.prefix, w.byImm8, (op.reg << 3) | 3, count);
          row.flags = ShiftFlags(op.family, w.bits, count);
          row.states = States;
          row.pins[0] = DataInEbx;
          g.Add(row);
        }
        // By 1, register and memory.
        DiffCase byOne = {};
        byOne.text = g.Text("%s %s, 1", op.name, w.reg);
        byOne.bytes = g.Text("%s%02X %02X", w.prefix, w.byOne, RegisterModRm(op.reg, w.rm));
        byOne.flags = ShiftFlags(op.family, w.bits, 1);
        byOne.states = States;
        g.Add(byOne);
        byOne.text = g.Text("%s %s [ebx], 1", op.name, w.memory);
        byOne.bytes = g.Text("%s%02X %02X", w.prefix, w.byOne, (op.reg << 3) | 3);
        byOne.pins[0] = DataInEbx;
        g.Add(byOne);
      }
    return g;
  }();
  return rows.Rows();
}

// Encodings beyond the group rows above.
// clang-format off
constexpr DiffCase ShiftExtraCases[] = {
    // Group member /6 is SHL again.
    {"sal eax, cl as member 6 with CL = 3", "D3 F0", ShiftByMore, States, {{ECX, 3}}},
    {"sal al, 1 as member 6", "D0 F0", ShiftByOne, States},
    // The 8-bit forms on a low byte register.
    {"shl cl, cl with CL = 5", "D2 E1", ShiftByMore, States, {{ECX, 5}}},
    {"rcr al, cl with CL = 9 rotates by 0 of 9 bits", "D2 D8", RotateByMore, States, {{ECX, 9}}},
    // Two in a row: the second starts from the first's flags.
    {"shl eax, 1; rcl edx, 1", "D1 E0 D1 D2", ShiftByOne, States},
    {"sar esi, 5; ror esi, 0", "C1 FE 05 C1 CE 00", ShiftByMore, States},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(AluShift, ShiftRows());
DIFF_CASE_TABLE(AluShiftExtra, ShiftExtraCases);
