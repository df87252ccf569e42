// Consistency of the decode tables: every descriptor uses only codes the
// step knows, and the codes of one descriptor fit together (a store that
// writes the ModRM operand needs a ModRM kind, a store into register `arg`
// needs a kind whose arg is a register). A transcription slip shows up here
// as a descriptor that cannot decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cpu/decode_table.h"
#include "cpu/group_table.h"

namespace {

// A byte is a code the step knows when the code's list names it.
bool IsKnownKind(uint32_t kind) { return CodeName(static_cast<Kind::Code>(kind)) != nullptr; }
bool IsFetchCode(uint32_t code) { return CodeName(static_cast<Fetch::Code>(code)) != nullptr; }
bool IsOp(uint32_t op) { return CodeName(static_cast<Op::Code>(op)) != nullptr; }
bool IsStore(uint32_t store) { return CodeName(static_cast<Store::Code>(store)) != nullptr; }
bool IsStringOp(uint32_t op) { return CodeName(static_cast<StringOp::Code>(op)) != nullptr; }
bool IsModRmKind(uint32_t kind) { return kind == Kind::ModRm || kind == Kind::PopModRm16 || kind == Kind::PopModRm32; }
bool IsGroupFetch(uint32_t code) { return code >= Fetch::Group && code <= Fetch::GroupOne; }
// Stores that write the r/m or reg operand of a ModRM byte.
bool UsesModRm(uint32_t store) {
  return (store >= Store::EbCond && store <= Store::RvMw) || (store >= Store::Sreg && store <= Store::SregGd);
}

std::string Name(uint32_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "index 0x%03X", index);
  return text;
}

// The codes of a descriptor by name, for the messages.
std::string Spelled(const Descriptor& d) {
  auto name = [](const char* text) { return std::string(text != nullptr ? text : "?"); };
  return name(CodeName(KindOf(d))) + " " + std::to_string(d.op) + " " + name(CodeName(StoreOf(d))) + " " +
         std::to_string(d.arg);
}

void CheckGroupEntry(uint32_t group, uint32_t reg) {
  const Descriptor& g = GroupTable[group * 8 + reg];
  SCOPED_TRACE(testing::Message() << "group " << group << " /" << reg << ": " << Spelled(g));
  EXPECT_EQ(g.kind, Kind::Undefined);
  EXPECT_TRUE(IsOp(g.op)) << int(g.op);
  EXPECT_TRUE(IsStore(g.store)) << int(g.store);
  EXPECT_TRUE(IsFetchCode(g.arg) && !IsGroupFetch(g.arg)) << int(g.arg);
  if (g.op == Op::None && g.store == Store::None) {
    EXPECT_EQ(g.arg, Fetch::None) << "an empty entry is all zero";
  }
  if (g.op == Op::InvalidOpcode) {
    EXPECT_TRUE(g.store == Store::None && g.arg == Fetch::None) << "an undefined member reads and writes nothing";
  }
}

TEST(DecodeTables, EveryDescriptorIsConsistent) {
  for (uint32_t index = 0; index < 1024; ++index) {
    const Descriptor& d = DecodeTable[index];
    SCOPED_TRACE(Name(index) + ": " + Spelled(d));
    ASSERT_TRUE(IsKnownKind(d.kind)) << int(d.kind);
    if (d.kind == Kind::Undefined) {
      EXPECT_TRUE(d.op == 0 && d.store == 0 && d.arg == 0) << "kind Undefined is the all-zero descriptor";
      continue;
    }
    if (d.kind == Kind::String) {
      EXPECT_TRUE(IsStringOp(d.op)) << "string sub-operation " << int(d.op);
    } else {
      EXPECT_TRUE(IsOp(d.op)) << int(d.op);
    }
    if (d.op == Op::FpuEscape) {
      EXPECT_EQ(d.kind, Kind::ModRm);
      EXPECT_EQ(d.store, (index & 0xFF) - 0xD8) << "the escape number";
      continue;
    }
    EXPECT_TRUE(IsStore(d.store)) << int(d.store);
    if (IsModRmKind(d.kind)) {
      EXPECT_TRUE(IsFetchCode(d.arg)) << int(d.arg);
      if (IsGroupFetch(d.arg)) {
        ASSERT_LT(d.op, GroupCount) << "a group number";
        for (uint32_t reg = 0; reg < 8; ++reg) CheckGroupEntry(d.op, reg);
      }
    } else {
      EXPECT_FALSE(UsesModRm(d.store)) << "store " << CodeName(StoreOf(d)) << " without a ModRM byte";
    }
    if (d.store >= Store::Reg8 && d.store <= Store::Reg32) {
      EXPECT_FALSE(IsModRmKind(d.kind)) << "arg is a fetch code here, not a register";
      EXPECT_LE(d.arg, 7);
    }
    if (d.kind >= Kind::Reg8 && d.kind <= Kind::EaxId) {
      EXPECT_LE(d.arg, 7) << "register number";
    }
    if (d.kind == Kind::Sreg || d.kind == Kind::SegmentOverride || d.kind == Kind::PopSreg16 ||
        d.kind == Kind::PopSreg32) {
      EXPECT_LE(d.arg, 5) << "segment number";
    }
  }
  for (uint32_t group = 0; group < GroupCount; ++group)
    for (uint32_t reg = 0; reg < 8; ++reg) CheckGroupEntry(group, reg);
}

// Opcodes this processor does not define stay all-zero descriptors (the
// step raises the invalid-opcode exception on them), and every one-byte
// opcode of the 32-bit block is defined, as on the processor.
TEST(DecodeTables, InstructionsThisMachineDoesNotHaveAreUndefined) {
  struct Undefined {
    uint32_t index;
    const char* what;
  };
  // clang-format off
  const Undefined cases[] = {
      {0x30B, "UD2"},
      {0x10B, "UD2 under 0x66"},
      {0x304, "0F 04"},
      {0x330, "WRMSR"},
      {0x332, "RDMSR"},
      {0x366, "0F 66"},
      {0x36F, "MOVQ (MMX)"},
      {0x310, "MOVUPS (SSE)"},
      {0x3AE, "FXSAVE group"},
      {0x3B9, "UD1"},
      {0x1FF, "0F FF under 0x66"},
      {0x326, "a prefix byte after 0F"},
  };
  // clang-format on
  for (const Undefined& c : cases) {
    const Descriptor& d = DecodeTable[c.index];
    EXPECT_TRUE(d.kind == 0 && d.op == 0 && d.store == 0 && d.arg == 0) << Name(c.index) << ": " << c.what;
  }
  for (uint32_t opcode = 0; opcode < 256; ++opcode)
    EXPECT_NE(DecodeTable[0x200 + opcode].kind, Kind::Undefined) << Name(0x200 + opcode);
}

}  // namespace
