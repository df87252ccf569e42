// Consistency of the decode tables: every descriptor uses only codes the
// step knows, and the codes of one descriptor fit together (a store that
// writes the ModRM operand needs a ModRM kind, a store into register `arg`
// needs a kind whose arg is a register). A transcription slip shows up here
// as a descriptor that cannot decode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cpu/decode_table.h"

namespace {

bool IsModRmKind(uint32_t kind) { return kind >= 2 && kind <= 4; }
bool IsKnownKind(uint32_t kind) { return kind == 0 || (kind >= 2 && kind <= 21) || (kind >= 24 && kind <= 72); }
bool IsFetchCode(uint32_t code) { return code <= 43 && code != 13; }
bool IsOp(uint32_t op) { return op <= 162 && !(op >= 58 && op <= 66); }
// Stores that write the r/m or reg operand of a ModRM byte.
bool UsesModRm(uint32_t store) { return (store >= 1 && store <= 11) || (store >= 17 && store <= 19); }

std::string Name(uint32_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "index 0x%03X", index);
  return text;
}

void CheckGroupEntry(uint32_t group, uint32_t reg) {
  const Descriptor& g = GroupTable[group * 8 + reg];
  SCOPED_TRACE(testing::Message() << "group " << group << " /" << reg);
  EXPECT_EQ(g.kind, 0);
  EXPECT_TRUE(IsOp(g.op)) << int(g.op);
  EXPECT_LE(g.store, 28);
  EXPECT_TRUE(IsFetchCode(g.arg) && g.arg < 40) << int(g.arg);
  if (g.op == 0 && g.store == 0) {
    EXPECT_EQ(g.arg, 0) << "an empty entry is all zero";
  }
}

TEST(DecodeTables, EveryDescriptorIsConsistent) {
  for (uint32_t index = 0; index < 1024; ++index) {
    const Descriptor& d = DecodeTable[index];
    SCOPED_TRACE(Name(index));
    ASSERT_TRUE(IsKnownKind(d.kind)) << int(d.kind);
    if (d.kind == 0) {
      EXPECT_TRUE(d.op == 0 && d.store == 0 && d.arg == 0) << "kind 0 is the undefined, all-zero descriptor";
      continue;
    }
    if (d.kind == 34) {
      EXPECT_LE(d.op, 20) << "string sub-operation";
    } else {
      EXPECT_TRUE(IsOp(d.op)) << int(d.op);
    }
    if (d.op == 161) {
      EXPECT_EQ(d.kind, 2);
      EXPECT_EQ(d.store, (index & 0xFF) - 0xD8) << "the escape number";
      continue;
    }
    EXPECT_LE(d.store, 28);
    if (IsModRmKind(d.kind)) {
      EXPECT_TRUE(IsFetchCode(d.arg)) << int(d.arg);
      if (d.arg >= 40) {
        ASSERT_LT(d.op, 16) << "a group number";
        for (uint32_t reg = 0; reg < 8; ++reg) CheckGroupEntry(d.op, reg);
      }
    } else {
      EXPECT_FALSE(UsesModRm(d.store)) << "store " << int(d.store) << " without a ModRM byte";
    }
    if (d.store >= 12 && d.store <= 14) {
      EXPECT_FALSE(IsModRmKind(d.kind)) << "arg is a fetch code here, not a register";
      EXPECT_LE(d.arg, 7);
    }
    if (d.kind >= 14 && d.kind <= 19) {
      EXPECT_LE(d.arg, 7) << "register number";
    }
    if (d.kind == 24 || d.kind == 28 || d.kind == 41 || d.kind == 42) {
      EXPECT_LE(d.arg, 5) << "segment number";
    }
  }
  for (uint32_t group = 0; group < 16; ++group)
    for (uint32_t reg = 0; reg < 8; ++reg) CheckGroupEntry(group, reg);
}

TEST(DecodeTables, InstructionsThisMachineDoesNotHaveAreUndefined) {
  struct Undefined {
    uint32_t index;
    const char* what;
  };
  const Undefined cases[] = {
      {0x2F0, "LOCK"},
      {0x0F0, "LOCK under 0x66"},
      {0x2F1, "F1"},
      {0x2F4, "HLT without 0x66"},
      {0x263, "63 without 0x66"},
      {0x366, "0F 66"},
      {0x1FF, "0F FF under 0x66"},
      {0x340, "CMOVO"},
      {0x34F, "CMOVG"},
      {0x140, "CMOVO under 0x66"},
      {0x3B0, "CMPXCHG Eb"},
      {0x3B1, "CMPXCHG Ed"},
      {0x3C0, "XADD Eb"},
      {0x3C1, "XADD Ed"},
      {0x331, "RDTSC"},
      {0x30B, "UD2"},
      {0x326, "a prefix byte after 0F"},
  };
  for (const Undefined& c : cases) {
    const Descriptor& d = DecodeTable[c.index];
    EXPECT_TRUE(d.kind == 0 && d.op == 0 && d.store == 0 && d.arg == 0) << Name(c.index) << ": " << c.what;
  }
}

}  // namespace
