// The fetch stage on its own: what each fetch code puts into A, B and count,
// how many immediate bytes it takes, and which group entry it selects. Most
// operations that read these values are executed elsewhere, so the stage is
// checked directly rather than through their results.
#include "cpu/step_fetch.h"

#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t Untouched = 0xDEADBEEF;
constexpr uint32_t Imm = CodeBase + 0x100;  // immediate bytes 85 96 A7 B8

// G is reg 0: EAX = 0x8091A2B3, so G8 = AL = 0xB3, G16 = 0xA2B3.
// E is register rm 1 (ECX = 0xC4D5E6F7) or memory at Data (F0 E1 D2 C3 B4 A5).
struct FetchCase {
  const char* what;
  uint32_t code;
  bool memory;
  uint32_t A, B, count;
  uint32_t immBytes;
};

class FetchTest : public StepFixture {
 protected:
  DecodeState Decoded(uint32_t code, bool memory) {
    Reset();
    cpu.Gpr[EAX] = 0x8091A2B3;
    cpu.Gpr[ECX] = 0xC4D5E6F7;
    Put(Data, {0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5});
    Put(Imm, {0x85, 0x96, 0xA7, 0xB8});
    DecodeState d{};
    d.next = Imm;
    d.mod = memory ? 0 : 3;
    d.reg = 0;
    d.rm = 1;
    d.addr = Data;
    d.ea = 0x1234;
    d.A = d.B = d.count = Untouched;
    d.desc = Descriptor{2, 0, 0, static_cast<uint8_t>(code)};
    return d;
  }
};

TEST_F(FetchTest, EveryCodeFillsAAndBAsItSays) {
  const FetchCase cases[] = {
      {"0 fetches nothing", 0, true, Untouched, Untouched, Untouched, 0},
      {"1 sign-extends E8", 1, true, 0xFFFFFFF0, Untouched, Untouched, 0},
      {"1 with a register reads CL", 1, false, 0xFFFFFFF7, Untouched, Untouched, 0},
      {"2 zero-extends E8", 2, true, 0xF0, Untouched, Untouched, 0},
      {"3 zero-extends G8", 3, true, 0xB3, Untouched, Untouched, 0},
      {"4 is E8, G8", 4, true, 0xF0, 0xB3, Untouched, 0},
      {"5 is G8, E8", 5, false, 0xB3, 0xF7, Untouched, 0},
      {"6 sign-extends E16", 6, true, 0xFFFFE1F0, Untouched, Untouched, 0},
      {"7 zero-extends E16", 7, true, 0xE1F0, Untouched, Untouched, 0},
      {"7 with a register reads CX", 7, false, 0xE6F7, Untouched, Untouched, 0},
      {"8 zero-extends G16", 8, true, 0xA2B3, Untouched, Untouched, 0},
      {"9 is E16, G16", 9, true, 0xE1F0, 0xA2B3, Untouched, 0},
      {"10 is G16, E16", 10, true, 0xA2B3, 0xE1F0, Untouched, 0},
      {"11 sign-extends E16 and G16", 11, true, 0xFFFFE1F0, 0xFFFFA2B3, Untouched, 0},
      {"12 with a register is E16, G16", 12, false, 0xE6F7, 0xA2B3, Untouched, 0},
      {"14 is E32", 14, true, 0xC3D2E1F0, Untouched, Untouched, 0},
      {"14 with a register reads ECX", 14, false, 0xC4D5E6F7, Untouched, Untouched, 0},
      {"15 is G32", 15, true, 0x8091A2B3, Untouched, Untouched, 0},
      {"16 is E32, G32", 16, true, 0xC3D2E1F0, 0x8091A2B3, Untouched, 0},
      {"17 is G32, E32", 17, true, 0x8091A2B3, 0xC3D2E1F0, Untouched, 0},
      {"18 is E32, G32", 18, false, 0xC4D5E6F7, 0x8091A2B3, Untouched, 0},
      {"19 with a register is E32, G32", 19, false, 0xC4D5E6F7, 0x8091A2B3, Untouched, 0},
      {"20 is E8 and a zero-extended imm8", 20, true, 0xF0, 0x85, Untouched, 1},
      {"21 is E16 and a zero-extended imm8", 21, true, 0xE1F0, 0x85, Untouched, 1},
      {"22 is E32 and a zero-extended imm8", 22, true, 0xC3D2E1F0, 0x85, Untouched, 1},
      {"23 is E16 and an imm16", 23, true, 0xE1F0, 0x9685, Untouched, 2},
      {"24 is E16 and a sign-extended imm8", 24, true, 0xE1F0, 0xFFFFFF85, Untouched, 1},
      {"25 sign-extends E16 and an imm8", 25, true, 0xFFFFE1F0, 0xFFFFFF85, Untouched, 1},
      {"26 sign-extends E16 and an imm16", 26, true, 0xFFFFE1F0, 0xFFFF9685, Untouched, 2},
      {"27 is E16, G16 and an imm8 count", 27, true, 0xE1F0, 0xA2B3, 0x85, 1},
      {"28 is E16, G16 and CL as count", 28, true, 0xE1F0, 0xA2B3, 0xF7, 0},
      {"29 is E32 and an imm32", 29, true, 0xC3D2E1F0, 0xB8A79685, Untouched, 4},
      {"30 is E32 and a sign-extended imm8", 30, true, 0xC3D2E1F0, 0xFFFFFF85, Untouched, 1},
      {"31 is E32, G32 and an imm8 count", 31, true, 0xC3D2E1F0, 0x8091A2B3, 0x85, 1},
      {"32 is E32, G32 and CL as count", 32, false, 0xC4D5E6F7, 0x8091A2B3, 0xF7, 0},
      {"33 is a m16:16 far pointer", 33, true, 0xE1F0, 0xC3D2, Untouched, 0},
      {"34 is a m16:32 far pointer", 34, true, 0xC3D2E1F0, 0xA5B4, Untouched, 0},
      {"35 is a zero-extended imm8", 35, true, 0x85, Untouched, Untouched, 1},
      {"36 is an imm16", 36, true, 0x9685, Untouched, Untouched, 2},
      {"37 is an imm32", 37, true, 0xB8A79685, Untouched, Untouched, 4},
      {"38 is 0 (a segment register's value)", 38, true, 0, Untouched, Untouched, 0},
      {"39 is the effective offset", 39, true, 0x1234, Untouched, Untouched, 0},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeState d = Decoded(c.code, c.memory);
    EXPECT_TRUE(FetchOperands(cpu, d));
    EXPECT_EQ(d.A, c.A) << std::hex << d.A;
    EXPECT_EQ(d.B, c.B) << std::hex << d.B;
    EXPECT_EQ(d.count, c.count) << std::hex << d.count;
    EXPECT_EQ(d.next, Imm + c.immBytes);
    EXPECT_EQ(d.addr, Data);
  }
}

TEST_F(FetchTest, FarPointersWithARegisterOperandEndTheInstruction) {
  for (uint32_t code : {33u, 34u}) {
    SCOPED_TRACE(code);
    DecodeState d = Decoded(code, false);
    EXPECT_FALSE(FetchOperands(cpu, d));
    EXPECT_EQ(d.A, Untouched);
    EXPECT_EQ(d.B, Untouched);
  }
}

// Codes 12 and 19 move a memory operand to the word or doubleword holding
// the bit: by (signed G >> 4) * 2 or (signed G >> 5) * 4 bytes.
TEST_F(FetchTest, BitOffsetFormsMoveTheAddressByWholeUnits) {
  struct BitCase {
    const char* what;
    uint32_t code;
    uint32_t g;
    int32_t move;
  };
  const BitCase cases[] = {
      {"bit 35 of a dword lies 4 bytes on", 19, 35, 4},
      {"bit -1 of a dword lies 4 bytes back", 19, 0xFFFFFFFF, -4},
      {"bit 31 stays in the dword", 19, 31, 0},
      {"bit -33 lies 8 bytes back", 19, static_cast<uint32_t>(-33), -8},
      {"bit 17 of a word lies 2 bytes on", 12, 17, 2},
      {"bit -1 of a word (G16 0xFFFF) lies 2 bytes back", 12, 0xFFFF, -2},
      {"only G16 counts: 0x10000 is bit 0", 12, 0x10000, 0},
      {"bit -17 of a word lies 4 bytes back", 12, 0xFFEF, -4},
  };
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeState d = Decoded(c.code, true);
    cpu.Gpr[EAX] = c.g;
    const uint32_t expectedAddr = Data + 0x40 + static_cast<uint32_t>(c.move);
    d.addr = Data + 0x40;
    MemWrite32(expectedAddr, 0x89ABCDEF);
    EXPECT_TRUE(FetchOperands(cpu, d));
    EXPECT_EQ(d.addr, expectedAddr);
    EXPECT_EQ(d.A, c.code == 19 ? 0x89ABCDEFu : 0xCDEFu);
    EXPECT_EQ(d.B, c.code == 19 ? c.g : (c.g & 0xFFFF));
  }
}

TEST_F(FetchTest, GroupCodesSelectTheEntryByReg) {
  struct GroupCase {
    const char* what;
    uint32_t code, group, reg;
    bool memory;
    Descriptor entry;
    uint32_t A, B;
    uint32_t immBytes;
  };
  const GroupCase cases[] = {
      {"80 /0 is ADD Eb,Ib: its own fetch 20 reads the imm8", 40, 0, 0, true, {0, 1, 2, 20}, 0xF0, 0x85, 1},
      {"81 /7 is CMP Ed,Id", 40, 2, 7, true, {0, 24, 0, 29}, 0xC3D2E1F0, 0xB8A79685, 4},
      {"FF /6 is PUSH Ed", 40, 13, 6, true, {0, 0, 16, 14}, 0xC3D2E1F0, Untouched, 0},
      {"C1 /4 takes the imm8 count first, then E32", 41, 7, 4, false, {0, 36, 8, 14}, 0xC4D5E6F7, 0x85, 1},
      {"D3 /5 counts by CL", 42, 7, 5, true, {0, 39, 8, 14}, 0xC3D2E1F0, 0xF7, 0},
      {"D0 /7 counts by 1", 43, 5, 7, true, {0, 40, 2, 2}, 0xF0, 1, 0},
      {"FE /7 reads its imm16", 40, 11, 7, true, {0, 116, 0, 36}, 0x9685, Untouched, 2},
      {"FE /3 is an undefined entry: nothing is fetched", 40, 11, 3, true, {0, 0, 0, 0}, Untouched, Untouched, 0},
      {"0F BA /2 is an undefined entry", 40, 15, 2, true, {0, 0, 0, 0}, Untouched, Untouched, 0},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeState d = Decoded(c.code, c.memory);
    d.desc.op = static_cast<uint8_t>(c.group);
    d.reg = c.reg;
    EXPECT_TRUE(FetchOperands(cpu, d));
    EXPECT_EQ(d.desc.kind, c.entry.kind);
    EXPECT_EQ(d.desc.op, c.entry.op);
    EXPECT_EQ(d.desc.store, c.entry.store);
    EXPECT_EQ(d.desc.arg, c.entry.arg);
    EXPECT_EQ(d.A, c.A) << std::hex << d.A;
    EXPECT_EQ(d.B, c.B) << std::hex << d.B;
    EXPECT_EQ(d.next, Imm + c.immBytes);
  }
}

}  // namespace
