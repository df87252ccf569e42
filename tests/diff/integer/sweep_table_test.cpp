// The generated sweep: its table against the decode table, what the
// generator produces and the masks it compares under. No CPU and no
// interpreter: every host runs these.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "cpu/cpu_state.h"
#include "cpu/decode_table.h"
#include "cpu/group_table.h"
#include "tests/diff/integer/sweep_bounded.h"
#include "tests/diff/integer/sweep_case.h"
#include "tests/diff/integer/sweep_flags.h"

namespace {

bool IsPrefixOrEscape(const Descriptor& d) { return KindOf(d) >= Kind::SegmentOverride && KindOf(d) <= Kind::Repne; }
bool Defined(const Descriptor& d) { return d.kind != 0 || d.op != 0 || d.store != 0 || d.arg != 0; }

std::string Hex(uint32_t opcode) {
  char text[16];
  std::snprintf(text, sizeof text, (opcode & 0x100) ? "0F %02X" : "%02X", opcode & 0xFF);
  return text;
}

// The rows covering one opcode at one operand size (and group member).
std::vector<const SweepRow*> RowsFor(uint32_t opcode, uint32_t member) {
  std::vector<const SweepRow*> rows;
  for (uint32_t i = 0; i < SweepRowCount; ++i) {
    const SweepRow& row = SweepRows[i];
    if (opcode >= row.opcode && opcode < row.opcode + row.span && (member == AnyReg || row.reg == member))
      rows.push_back(&row);
  }
  return rows;
}

TEST(SweepTable, EveryDefinedOpcodeAndGroupMemberHasOneRow) {
  for (uint32_t opcode = 0; opcode < 0x200; ++opcode)
    for (bool size16 : {false, true}) {
      const Descriptor& d = DecodeTable[DecodeIndex(static_cast<uint16_t>(opcode), size16)];
      if (!Defined(d) || IsPrefixOrEscape(d)) continue;
      if (IsGroupOpcode(static_cast<uint16_t>(opcode), size16)) {
        for (uint32_t member = 0; member < 8; ++member) {
          if (!Defined(GroupTable[d.op * 8 + member])) continue;
          EXPECT_EQ(RowsFor(opcode, member).size(), 1u) << Hex(opcode) << " /" << member << (size16 ? " (16-bit)" : "");
        }
      } else {
        EXPECT_EQ(RowsFor(opcode, AnyReg).size(), 1u) << Hex(opcode) << (size16 ? " (16-bit)" : "");
      }
    }
}

// A row generates only what the decode table defines, with a form that has
// a ModRM byte exactly when the descriptor has one, and says why it leaves
// out what it does not generate.
TEST(SweepTable, RowsAgreeWithTheirDescriptors) {
  // clang-format off
  const std::set<Form> modRmForms = {
      Form::EG, Form::E, Form::EImm8, Form::EImmV, Form::GEImm8, Form::GEImmV, Form::ShiftImm8, Form::Shift1,
      Form::ShiftCl, Form::DoubleShiftImm8, Form::DoubleShiftCl, Form::BitOffset, Form::CompareExchange,
      Form::CompareExchange8B, Form::Lea, Form::Bound, Form::CallIndirect, Form::JmpIndirect};
  // clang-format on
  for (uint32_t i = 0; i < SweepRowCount; ++i) {
    const SweepRow& row = SweepRows[i];
    SCOPED_TRACE(Hex(row.opcode) + " " + row.name);
    EXPECT_EQ(row.sizes == NoSize, row.form == Form::None);
    if (row.sizes == BothSizes) {
      EXPECT_EQ(row.excluded, nullptr);
    } else {
      EXPECT_NE(row.excluded, nullptr) << "a size is left out without a reason";
    }
    for (uint32_t opcode = row.opcode; opcode < row.opcode + row.span; ++opcode)
      for (bool size16 : {false, true}) {
        if (!(row.sizes & (size16 ? Size16 : Size32))) continue;
        const Descriptor& d = DecodeTable[DecodeIndex(static_cast<uint16_t>(opcode), size16)];
        ASSERT_TRUE(Defined(d)) << "generated but undefined: " << Hex(opcode) << (size16 ? " (16-bit)" : "");
        const bool modRm = KindOf(d) >= Kind::ModRm && KindOf(d) <= Kind::PopModRm32;
        EXPECT_EQ(modRmForms.count(row.form) == 1, modRm) << Hex(opcode);
        if (IsGroupOpcode(static_cast<uint16_t>(opcode), size16)) {
          ASSERT_NE(row.reg, AnyReg);
          EXPECT_TRUE(Defined(GroupTable[d.op * 8 + row.reg])) << Hex(opcode) << " /" << int{row.reg};
        }
      }
  }
}

// Every row and every shape the generator promises turns up in the cases
// of the bounded sweep.
TEST(SweepGenerator, BoundedSweepCoversRowsSizesPrefixesAndAddressing) {
  auto c = std::make_unique<SweepCase>();
  std::map<const SweepRow*, uint32_t> perRow;
  std::map<const SweepRow*, std::set<uint32_t>> immediateCounts, clCounts;
  std::set<std::pair<const SweepRow*, bool>> sizes;
  std::set<uint8_t> segments;
  std::set<Address> addresses;
  std::set<std::pair<const SweepRow*, bool>> repeated;
  uint32_t address16 = 0;
  for (uint32_t index = 0; index < BoundedCases; ++index) {
    GenerateCase(BoundedSeed, index, *c);
    ++perRow[c->row];
    sizes.insert({c->row, c->size16});
    segments.insert(c->segment);
    addresses.insert(c->address);
    address16 += c->address16;
    if (c->rep != 0) repeated.insert({c->row, c->rep == 0xF3});
    if (c->count != NoCount && c->count <= 33) (c->countInCl ? clCounts : immediateCounts)[c->row].insert(c->count);
    ASSERT_LE(c->size, SweepMaxBytes);
    if (c->operandAddress != 0) {
      ASSERT_GE(c->operandAddress, DIFF_SCRATCH_BASE) << DescribeCase(*c);
      ASSERT_LT(c->operandAddress, DIFF_SCRATCH_BASE + DIFF_SCRATCH_SIZE) << DescribeCase(*c);
    }
  }
  EXPECT_EQ(perRow.size(), ActiveRowCount());
  for (uint32_t n = 0; n < ActiveRowCount(); ++n) {
    const SweepRow* row = &ActiveRow(n);
    SCOPED_TRACE(row->name);
    EXPECT_GE(perRow[row], BoundedCases / ActiveRowCount());
    EXPECT_EQ(sizes.count({row, false}) == 1, (row->sizes & Size32) != 0);
    EXPECT_EQ(sizes.count({row, true}) == 1, (row->sizes & Size16) != 0);
    if (row->form == Form::String) {
      EXPECT_TRUE(repeated.count({row, true}) && repeated.count({row, false}));
    }
    // Counts 0..33 as immediates and in CL (SHLD/SHRD 16 skip what they leave undefined).
    std::set<uint32_t>* counts = row->form == Form::ShiftImm8 || row->form == Form::DoubleShiftImm8
                                     ? &immediateCounts[row]
                                 : row->form == Form::ShiftCl || row->form == Form::DoubleShiftCl ? &clCounts[row]
                                                                                                  : nullptr;
    for (uint32_t count = 0; counts != nullptr && count <= 33; ++count) {
      if (row->flags != FlagRule::DoubleShift || count <= 16 || count >= 32) {
        EXPECT_TRUE(counts->count(count)) << "count " << count;
      }
    }
  }
  EXPECT_EQ(segments, (std::set<uint8_t>{0, 0x26, 0x2E, 0x36, 0x3E}));
  for (int a = 0; a < AddressKinds; ++a) EXPECT_TRUE(addresses.count(static_cast<Address>(a))) << "address kind " << a;
  EXPECT_GT(address16, 0u);
}

TEST(SweepGenerator, SameSeedAndIndexGiveTheSameCase) {
  auto a = std::make_unique<SweepCase>();
  auto b = std::make_unique<SweepCase>();
  for (uint32_t index : {0u, 1u, 777u, 99999u}) {
    GenerateCase(BoundedSeed, index, *a);
    GenerateCase(BoundedSeed, index, *b);
    EXPECT_EQ(a->size, b->size);
    EXPECT_EQ(std::memcmp(a->bytes, b->bytes, a->size), 0);
    EXPECT_EQ(std::memcmp(&a->state, &b->state, sizeof a->state), 0);
    EXPECT_EQ(std::memcmp(a->scratch, b->scratch, sizeof a->scratch), 0);
  }
  GenerateCase(BoundedSeed + 1, 777, *b);
  GenerateCase(BoundedSeed, 777, *a);
  EXPECT_NE(std::memcmp(a->scratch, b->scratch, sizeof a->scratch), 0);
}

// The masks that depend on the count, row by row.
struct MaskCase {
  FlagRule rule;
  uint32_t width, count;
  uint32_t comparedOn, comparedOff;  // bits that must and must not be compared
};
constexpr uint32_t OfAfCf = FlagOF | FlagAF | FlagCF;
// clang-format off
constexpr MaskCase MaskCases[] = {
    {FlagRule::ShiftLeft, 32, 0, 0xFFFFFFFF, 0},            // nothing changes: all compared
    {FlagRule::ShiftLeft, 32, 32, 0xFFFFFFFF, 0},           // 32 masks to 0
    {FlagRule::ShiftLeft, 32, 1, FlagOF | FlagCF | FlagZF, FlagAF},
    {FlagRule::ShiftLeft, 32, 33, FlagOF | FlagCF, FlagAF},  // 33 masks to 1
    {FlagRule::ShiftLeft, 32, 2, FlagCF | FlagSF | FlagPF, FlagOF | FlagAF},
    {FlagRule::ShiftLeft, 8, 8, FlagZF | FlagSF, OfAfCf},    // the width or more: CF undefined
    {FlagRule::ShiftLeft, 16, 15, FlagCF, FlagOF | FlagAF},
    {FlagRule::ShiftArith, 8, 20, FlagCF | FlagZF, FlagOF | FlagAF},
    {FlagRule::Rotate, 8, 8, FlagCF | FlagZF | FlagAF, FlagOF},  // masked count 8: CF defined, OF not
    {FlagRule::Rotate, 16, 1, 0xFFFFFFFF, 0},
    {FlagRule::RotateCarry, 8, 9, FlagCF, FlagOF},
    {FlagRule::DoubleShift, 16, 16, FlagCF | FlagZF, FlagOF | FlagAF},
    {FlagRule::DoubleShift, 16, 17, 0, OfAfCf},
    {FlagRule::Multiply, 32, 0, FlagCF | FlagOF | FlagDF, FlagZF | FlagSF | FlagAF | FlagPF},
    {FlagRule::Divide, 16, 0, FlagDF, StatusFlags},
};
// clang-format on

TEST(SweepFlags, MasksFollowTheCountAndWidth) {
  for (const MaskCase& m : MaskCases) {
    FlagMask mask = SweepFlagMask(m.rule, m.width, m.count);
    SCOPED_TRACE(mask.reason);
    EXPECT_EQ(mask.bits & m.comparedOn, m.comparedOn) << "width " << m.width << " count " << m.count;
    EXPECT_EQ(mask.bits & m.comparedOff, 0u) << "width " << m.width << " count " << m.count;
  }
  // Both POPF sizes compare AC and ID: a 16-bit POPF must leave them as they were.
  EXPECT_EQ(SweepFlagMask(FlagRule::Popf, 16, 0).bits & (FlagAC | FlagID), FlagAC | FlagID);
  EXPECT_EQ(SweepFlagMask(FlagRule::Popf, 32, 0).bits & (FlagAC | FlagID), FlagAC | FlagID);
}

}  // namespace
