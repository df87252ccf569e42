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
  Fetch::Code code;
  bool memory;
  uint32_t A, B, count;
  uint32_t immBytes;
};

class FetchTest : public StepFixture {
 protected:
  DecodeState Decoded(Fetch::Code code, bool memory) {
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
    d.desc = Descriptor{Kind::ModRm, Op::None, Store::None, code};
    return d;
  }
};

TEST_F(FetchTest, EveryCodeFillsAAndBAsItSays) {
  // clang-format off
  const FetchCase cases[] = {
      {"None fetches nothing", Fetch::None, true, Untouched, Untouched, Untouched, 0},
      {"EbSx sign-extends E8", Fetch::EbSx, true, 0xFFFFFFF0, Untouched, Untouched, 0},
      {"EbSx with a register reads CL", Fetch::EbSx, false, 0xFFFFFFF7, Untouched, Untouched, 0},
      {"Eb zero-extends E8", Fetch::Eb, true, 0xF0, Untouched, Untouched, 0},
      {"Gb zero-extends G8", Fetch::Gb, true, 0xB3, Untouched, Untouched, 0},
      {"EbGb is E8, G8", Fetch::EbGb, true, 0xF0, 0xB3, Untouched, 0},
      {"GbEb is G8, E8", Fetch::GbEb, false, 0xB3, 0xF7, Untouched, 0},
      {"EwSx sign-extends E16", Fetch::EwSx, true, 0xFFFFE1F0, Untouched, Untouched, 0},
      {"Ew zero-extends E16", Fetch::Ew, true, 0xE1F0, Untouched, Untouched, 0},
      {"Ew with a register reads CX", Fetch::Ew, false, 0xE6F7, Untouched, Untouched, 0},
      {"Gw zero-extends G16", Fetch::Gw, true, 0xA2B3, Untouched, Untouched, 0},
      {"EwGw is E16, G16", Fetch::EwGw, true, 0xE1F0, 0xA2B3, Untouched, 0},
      {"GwEw is G16, E16", Fetch::GwEw, true, 0xA2B3, 0xE1F0, Untouched, 0},
      {"EwSxGwSx sign-extends E16 and G16", Fetch::EwSxGwSx, true, 0xFFFFE1F0, 0xFFFFA2B3, Untouched, 0},
      {"EwGwBit with a register is E16, G16", Fetch::EwGwBit, false, 0xE6F7, 0xA2B3, Untouched, 0},
      {"Ed is E32", Fetch::Ed, true, 0xC3D2E1F0, Untouched, Untouched, 0},
      {"Ed with a register reads ECX", Fetch::Ed, false, 0xC4D5E6F7, Untouched, Untouched, 0},
      {"Gd is G32", Fetch::Gd, true, 0x8091A2B3, Untouched, Untouched, 0},
      {"EdGd is E32, G32", Fetch::EdGd, true, 0xC3D2E1F0, 0x8091A2B3, Untouched, 0},
      {"GdEd is G32, E32", Fetch::GdEd, true, 0x8091A2B3, 0xC3D2E1F0, Untouched, 0},
      {"EdSxGdSx is E32, G32", Fetch::EdSxGdSx, false, 0xC4D5E6F7, 0x8091A2B3, Untouched, 0},
      {"EdGdBit with a register is E32, G32", Fetch::EdGdBit, false, 0xC4D5E6F7, 0x8091A2B3, Untouched, 0},
      {"EbIb is E8 and a zero-extended imm8", Fetch::EbIb, true, 0xF0, 0x85, Untouched, 1},
      {"EwIb is E16 and a zero-extended imm8", Fetch::EwIb, true, 0xE1F0, 0x85, Untouched, 1},
      {"EdIb is E32 and a zero-extended imm8", Fetch::EdIb, true, 0xC3D2E1F0, 0x85, Untouched, 1},
      {"EwIw is E16 and an imm16", Fetch::EwIw, true, 0xE1F0, 0x9685, Untouched, 2},
      {"EwIbSx is E16 and a sign-extended imm8", Fetch::EwIbSx, true, 0xE1F0, 0xFFFFFF85, Untouched, 1},
      {"EwSxIbSx sign-extends E16 and an imm8", Fetch::EwSxIbSx, true, 0xFFFFE1F0, 0xFFFFFF85, Untouched, 1},
      {"EwSxIwSx sign-extends E16 and an imm16", Fetch::EwSxIwSx, true, 0xFFFFE1F0, 0xFFFF9685, Untouched, 2},
      {"EwGwIb is E16, G16 and an imm8 count", Fetch::EwGwIb, true, 0xE1F0, 0xA2B3, 0x85, 1},
      {"EwGwCl is E16, G16 and CL as count", Fetch::EwGwCl, true, 0xE1F0, 0xA2B3, 0xF7, 0},
      {"EdId is E32 and an imm32", Fetch::EdId, true, 0xC3D2E1F0, 0xB8A79685, Untouched, 4},
      {"EdIbSx is E32 and a sign-extended imm8", Fetch::EdIbSx, true, 0xC3D2E1F0, 0xFFFFFF85, Untouched, 1},
      {"EdGdIb is E32, G32 and an imm8 count", Fetch::EdGdIb, true, 0xC3D2E1F0, 0x8091A2B3, 0x85, 1},
      {"EdGdCl is E32, G32 and CL as count", Fetch::EdGdCl, false, 0xC4D5E6F7, 0x8091A2B3, 0xF7, 0},
      {"Mp16 is a m16:16 far pointer", Fetch::Mp16, true, 0xE1F0, 0xC3D2, Untouched, 0},
      {"Mp32 is a m16:32 far pointer", Fetch::Mp32, true, 0xC3D2E1F0, 0xA5B4, Untouched, 0},
      {"Ib is a zero-extended imm8", Fetch::Ib, true, 0x85, Untouched, Untouched, 1},
      {"Iw is an imm16", Fetch::Iw, true, 0x9685, Untouched, Untouched, 2},
      {"Id is an imm32", Fetch::Id, true, 0xB8A79685, Untouched, Untouched, 4},
      {"Sreg is 0 (a segment register's value)", Fetch::Sreg, true, 0, Untouched, Untouched, 0},
      {"M is the effective offset", Fetch::M, true, 0x1234, Untouched, Untouched, 0},
  };
  // clang-format on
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
  for (Fetch::Code code : {Fetch::Mp16, Fetch::Mp32}) {
    SCOPED_TRACE(CodeName(code));
    DecodeState d = Decoded(code, false);
    EXPECT_FALSE(FetchOperands(cpu, d));
    EXPECT_EQ(d.A, Untouched);
    EXPECT_EQ(d.B, Untouched);
  }
}

// EwGwBit and EdGdBit move a memory operand to the word or doubleword holding
// the bit: by (signed G >> 4) * 2 or (signed G >> 5) * 4 bytes.
TEST_F(FetchTest, BitOffsetFormsMoveTheAddressByWholeUnits) {
  struct BitCase {
    const char* what;
    Fetch::Code code;
    uint32_t g;
    int32_t move;
  };
  // clang-format off
  const BitCase cases[] = {
      {"bit 35 of a dword lies 4 bytes on", Fetch::EdGdBit, 35, 4},
      {"bit -1 of a dword lies 4 bytes back", Fetch::EdGdBit, 0xFFFFFFFF, -4},
      {"bit 31 stays in the dword", Fetch::EdGdBit, 31, 0},
      {"bit -33 lies 8 bytes back", Fetch::EdGdBit, static_cast<uint32_t>(-33), -8},
      {"bit 17 of a word lies 2 bytes on", Fetch::EwGwBit, 17, 2},
      {"bit -1 of a word (G16 0xFFFF) lies 2 bytes back", Fetch::EwGwBit, 0xFFFF, -2},
      {"only G16 counts: 0x10000 is bit 0", Fetch::EwGwBit, 0x10000, 0},
      {"bit -17 of a word lies 4 bytes back", Fetch::EwGwBit, 0xFFEF, -4},
  };
  // clang-format on
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeState d = Decoded(c.code, true);
    cpu.Gpr[EAX] = c.g;
    const uint32_t expectedAddr = Data + 0x40 + static_cast<uint32_t>(c.move);
    d.addr = Data + 0x40;
    MemWrite32(expectedAddr, 0x89ABCDEF);
    EXPECT_TRUE(FetchOperands(cpu, d));
    EXPECT_EQ(d.addr, expectedAddr);
    EXPECT_EQ(d.A, c.code == Fetch::EdGdBit ? 0x89ABCDEFu : 0xCDEFu);
    EXPECT_EQ(d.B, c.code == Fetch::EdGdBit ? c.g : (c.g & 0xFFFF));
  }
}

TEST_F(FetchTest, GroupCodesSelectTheEntryByReg) {
  struct GroupCase {
    const char* what;
    Fetch::Code code;
    uint32_t group, reg;
    bool memory;
    Descriptor entry;
    uint32_t A, B;
    uint32_t immBytes;
  };
  // clang-format off
  const GroupCase cases[] = {
      {"80 /0 is ADD Eb,Ib: its own fetch EbIb reads the imm8", Fetch::Group, 0, 0, true,
       GroupEntry(Op::Add8, Store::Eb, Fetch::EbIb), 0xF0, 0x85, 1},
      {"81 /7 is CMP Ed,Id", Fetch::Group, 2, 7, true,
       GroupEntry(Op::Cmp32, Store::None, Fetch::EdId), 0xC3D2E1F0, 0xB8A79685, 4},
      {"FF /6 is PUSH Ed", Fetch::Group, 13, 6, true,
       GroupEntry(Op::None, Store::Push32, Fetch::Ed), 0xC3D2E1F0, Untouched, 0},
      {"C1 /4 takes the imm8 count first, then E32", Fetch::GroupIb, 7, 4, false,
       GroupEntry(Op::Shl32, Store::Ed, Fetch::Ed), 0xC4D5E6F7, 0x85, 1},
      {"D3 /5 counts by CL", Fetch::GroupCl, 7, 5, true,
       GroupEntry(Op::Shr32, Store::Ed, Fetch::Ed), 0xC3D2E1F0, 0xF7, 0},
      {"D0 /7 counts by 1", Fetch::GroupOne, 5, 7, true,
       GroupEntry(Op::Sar8, Store::Eb, Fetch::Eb), 0xF0, 1, 0},
      {"FE /7 reads its imm16", Fetch::Group, 11, 7, true,
       GroupEntry(Op::ReturnImmediate, Store::None, Fetch::Iw), 0x9685, Untouched, 2},
      {"FE /3 is an undefined entry: nothing is fetched", Fetch::Group, 11, 3, true,
       GroupEntry(Op::InvalidOpcode, Store::None, Fetch::None), Untouched, Untouched, 0},
      {"0F BA /2 is an undefined entry", Fetch::Group, 15, 2, true,
       GroupEntry(Op::InvalidOpcode, Store::None, Fetch::None), Untouched, Untouched, 0},
      {"0F C7 /1 is CMPXCHG8B: nothing is fetched, the op reads its quadword", Fetch::Group, 16, 1, true,
       GroupEntry(Op::Cmpxchg8b, Store::None, Fetch::None), Untouched, Untouched, 0},
  };
  // clang-format on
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
