// ModRM/SIB address formation, prefixes and segment overrides, seen through
// instructions that the fetch and store stages carry out alone (MOV, LEA).
#include "tests/cpu/test_step_fixture.h"

namespace {

// Checks how ModRM, SIB, displacement and prefix bytes become an address and an operand size.
// Loads prove an address by finding these four little-endian bytes at Data, while LEA puts the
// computed offset straight into a register without touching memory. Most cases are rows for
// RunAll; those that use the FS block or the low page are set up by hand, with Reset before the
// code and registers are placed and one StepInstruction after. The expected EIP in each case also
// proves how many bytes the decoder consumed.
const std::vector<uint8_t> Dword = {0x78, 0x56, 0x34, 0x12};  // 0x12345678

using DecodeTest = StepFixture;

// Registers are chosen so that the right sum is exactly Data. With SIB 8D, for example, (Data -
// 12) + 3 * 4 = Data, and with 8B 84 4B it is (Data - 0x20) + 8 * 2 + 0x10. Where EBP is 0x40 it
// is a decoy: the encoding means no base, and a decoder that added EBP anyway would miss the
// dword. In the wrapping row, Data + 0x20 + 0xFFFFFFE0 carries out of 32 bits and comes back to
// Data.
TEST_F(DecodeTest, ThirtyTwoBitAddressingForms) {
  // clang-format off
  RunAll({
      {"8B 03: MOV EAX,[EBX] reads the dword at EBX", {0x8B, 0x03}, {{EBX, Data}}, {{Data, Dword}}, At(2),
       {{EAX, 0x12345678}}},
      {"8B 43 FC: a disp8 is sign-extended", {0x8B, 0x43, 0xFC}, {{EBX, Data + 4}}, {{Data, Dword}}, At(3),
       {{EAX, 0x12345678}}},
      {"8B 83 d32: mod 2 adds a disp32", Cat({{0x8B, 0x83}, Le32(0x100)}), {{EBX, Data - 0x100}}, {{Data, Dword}},
       At(6), {{EAX, 0x12345678}}},
      {"8B 05 d32: rm 5 under mod 0 is disp32 alone", Cat({{0x8B, 0x05}, Le32(Data)}), {{EBP, 0x40}},
       {{Data, Dword}}, At(6), {{EAX, 0x12345678}}},
      {"8B 45 08: rm 5 under mod 1 is EBP+disp8", {0x8B, 0x45, 0x08}, {{EBP, Data - 8}}, {{Data, Dword}}, At(3),
       {{EAX, 0x12345678}}},
      {"8B 04 8B: SIB base EBX plus ECX scaled by 4", {0x8B, 0x04, 0x8B}, {{EBX, Data - 8}, {ECX, 2}},
       {{Data, Dword}}, At(3), {{EAX, 0x12345678}}},
      {"8B 04 E3: SIB index 4 adds nothing, whatever the scale", {0x8B, 0x04, 0xE3}, {{EBX, Data}},
       {{Data, Dword}}, At(3), {{EAX, 0x12345678}}},
      {"8B 04 25 d32: SIB base 5 under mod 0 is disp32 alone", Cat({{0x8B, 0x04, 0x25}, Le32(Data)}),
       {{EBP, 0x40}}, {{Data, Dword}}, At(7), {{EAX, 0x12345678}}},
      {"8B 04 8D d32: SIB base 5 under mod 0 with an index", Cat({{0x8B, 0x04, 0x8D}, Le32(Data - 12)}),
       {{ECX, 3}, {EBP, 0x40}}, {{Data, Dword}}, At(7), {{EAX, 0x12345678}}},
      {"8B 44 25 04: SIB base 5 under mod 1 is EBP", {0x8B, 0x44, 0x25, 0x04}, {{EBP, Data - 4}},
       {{Data, Dword}}, At(4), {{EAX, 0x12345678}}},
      {"8B 04 24: SIB base ESP", {0x8B, 0x04, 0x24}, {{ESP, Data}}, {{Data, Dword}}, At(3), {{EAX, 0x12345678}}},
      {"8B 84 4B d32: SIB with disp32 and scale 2", Cat({{0x8B, 0x84, 0x4B}, Le32(0x10)}),
       {{EBX, Data - 0x20}, {ECX, 8}}, {{Data, Dword}}, At(7), {{EAX, 0x12345678}}},
      {"8B 83 d32: a 32-bit sum wraps modulo 4 GiB", Cat({{0x8B, 0x83}, Le32(0xFFFFFFE0)}),
       {{EBX, Data + 0x20}}, {{Data, Dword}}, At(6), {{EAX, 0x12345678}}},
      {"8D 44 8B 04: LEA is the offset, no memory is read", {0x8D, 0x44, 0x8B, 0x04}, {{EBX, 0x1000}, {ECX, 3}},
       {}, At(4), {{EAX, 0x1010}}},
      {"64 8D 43 04: LEA under an FS override adds no segment base", {0x64, 0x8D, 0x43, 0x04}, {{EBX, Data}},
       {}, At(4), {{EAX, Data + 4}}},
  });
  // clang-format on
}

TEST_F(DecodeTest, SixteenBitAddressingForms) {
  // LEA under 0x67 shows the 16-bit offset itself.
  const std::vector<RegValue> regs = {{EBX, 0xAAAA1000}, {ESI, 0xBBBB0200}, {EDI, 0xCCCC0030}, {EBP, 0xDDDD4000}};
  // clang-format off
  RunAll({
      {"67 8D 00: [BX+SI]", {0x67, 0x8D, 0x00}, regs, {}, At(3), {{EAX, 0x1200}}},
      {"67 8D 01: [BX+DI]", {0x67, 0x8D, 0x01}, regs, {}, At(3), {{EAX, 0x1030}}},
      {"67 8D 02: [BP+SI]", {0x67, 0x8D, 0x02}, regs, {}, At(3), {{EAX, 0x4200}}},
      {"67 8D 03: [BP+DI]", {0x67, 0x8D, 0x03}, regs, {}, At(3), {{EAX, 0x4030}}},
      {"67 8D 04: [SI]", {0x67, 0x8D, 0x04}, regs, {}, At(3), {{EAX, 0x0200}}},
      {"67 8D 05: [DI]", {0x67, 0x8D, 0x05}, regs, {}, At(3), {{EAX, 0x0030}}},
      {"67 8D 06 d16: rm 6 under mod 0 is disp16 alone", {0x67, 0x8D, 0x06, 0x34, 0x92}, regs, {}, At(5),
       {{EAX, 0x9234}}},
      {"67 8D 07: [BX]", {0x67, 0x8D, 0x07}, regs, {}, At(3), {{EAX, 0x1000}}},
      {"67 8D 46 FF: rm 6 under mod 1 is BP+disp8, sign-extended", {0x67, 0x8D, 0x46, 0xFF}, regs, {}, At(4),
       {{EAX, 0x3FFF}}},
      {"67 8D 40 80: a disp8 of 0x80 subtracts 128", {0x67, 0x8D, 0x40, 0x80}, regs, {}, At(4), {{EAX, 0x1180}}},
      {"67 8D 80 d16: [BX+SI+disp16] wraps at 64 KiB", {0x67, 0x8D, 0x80, 0x00, 0xF0}, regs, {}, At(5),
       {{EAX, 0x0200}}},
      {"67 8D 86 d16: [BP+disp16] under mod 2", {0x67, 0x8D, 0x86, 0x01, 0x00}, regs, {}, At(5), {{EAX, 0x4001}}},
      {"66 67 8D 00: LEA Gw writes only the low half", {0x66, 0x67, 0x8D, 0x00},
       {{EAX, 0xFFFF0000}, {EBX, 0x1000}, {ESI, 0x0200}}, {}, At(4), {{EAX, 0xFFFF1200}}},
  });
  // clang-format on
}

TEST_F(DecodeTest, SixteenBitOffsetWrapsBeforeTheSegmentBaseIsAdded) {
  // The wrapped offset lies below 64 KiB, where the host may not allow a page.
  if (!lowPageMapped) GTEST_SKIP() << "no page can be mapped at 0x8000 on this host";
  Reset();
  Code({0x67, 0x8B, 0x00});  // MOV EAX,[BX+SI]
  cpu.Gpr[EBX] = 0x0000FFF0;
  cpu.Gpr[ESI] = 0x00008020;  // BX+SI = 0x18010, kept as 0x8010
  // Placed at the wrapped address only, so a decoder that kept the carry would read from 0x18010
  // and not find it.
  MemWrite32(LowPage + 0x10, 0xCAFEF00D);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0xCAFEF00Du);
  EXPECT_EQ(cpu.Eip, At(3));
}

TEST_F(DecodeTest, FsOverrideAddsTheFsBlock) {
  const uint32_t fs = GuestAddress(cpu.FsBlock);
  // The expected addresses below are built from this value, so the test stops here if the CPU uses
  // another base for FS.
  ASSERT_EQ(SegmentBase(cpu, SegFS), fs);
  // MOV [FS:EBX],EAX writes into the FS block.
  Reset();
  Code({0x64, 0x89, 0x03});
  cpu.Gpr[EAX] = 0x11223344;
  cpu.Gpr[EBX] = 0x10;
  StepInstruction(cpu);
  // EBX holds just 0x10, so the dword can be here only if the FS base was added to it.
  EXPECT_EQ(MemRead32(fs + 0x10), 0x11223344u);
  EXPECT_EQ(cpu.Eip, At(3));

  // MOV EAX,[FS:BX+SI]: the 16-bit offset wraps, then the FS base is added.
  Reset();
  Code({0x64, 0x67, 0x8B, 0x00});
  MemWrite32(fs + 0x20, 0x55667788);
  // 0xFFFF + 0x21 = 0x10020, which wraps to 0x20 before the base is added. Wrapping after the
  // addition would cut the base itself to 16 bits, and not wrapping would read at fs + 0x10020.
  cpu.Gpr[EBX] = 0xFFFF;
  cpu.Gpr[ESI] = 0x21;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0x55667788u);
  // Clears both dwords this test put into the FS block, the one stored by the MOV and the one
  // loaded from.
  MemWrite32(fs + 0x10, 0);
  MemWrite32(fs + 0x20, 0);
}

// An override with base 0 stores at EBX itself, so each of those rows finds the bytes at Data. For
// 64 3E the later DS prefix replaces FS; the case after the table swaps the two, and the store
// moves to the FS block.
TEST_F(DecodeTest, SegmentOverrides) {
  // EAX 0x11223344 as the store leaves it in memory, lowest byte first.
  const std::vector<uint8_t> stored = {0x44, 0x33, 0x22, 0x11};
  const std::vector<RegValue> regs = {{EAX, 0x11223344}, {EBX, Data}};
  // clang-format off
  RunAll({
      {"26 89 03: an ES override adds 0", {0x26, 0x89, 0x03}, regs, {}, At(3), {}, {{Data, stored}}},
      {"2E 89 03: a CS override adds 0", {0x2E, 0x89, 0x03}, regs, {}, At(3), {}, {{Data, stored}}},
      {"36 89 03: an SS override adds 0", {0x36, 0x89, 0x03}, regs, {}, At(3), {}, {{Data, stored}}},
      {"3E 89 03: a DS override adds 0", {0x3E, 0x89, 0x03}, regs, {}, At(3), {}, {{Data, stored}}},
      {"65 89 03: a GS override adds 0", {0x65, 0x89, 0x03}, regs, {}, At(3), {}, {{Data, stored}}},
      {"64 3E 89 03: of several overrides the last one wins", {0x64, 0x3E, 0x89, 0x03}, regs, {}, At(4), {},
       {{Data, stored}}},
      {"64 89 C8: an override before a register operand has no effect", {0x64, 0x89, 0xC8}, {{ECX, 7}}, {}, At(3),
       {{EAX, 7}}},
  });
  // clang-format on
  // The other order lands in the FS block.
  Reset();
  // Now FS comes last and wins, so EBX is an offset into the FS block.
  Code({0x3E, 0x64, 0x89, 0x03});
  cpu.Gpr[EAX] = 0x11223344;
  cpu.Gpr[EBX] = 0x40;
  StepInstruction(cpu);
  EXPECT_EQ(MemRead32(GuestAddress(cpu.FsBlock) + 0x40), 0x11223344u);
  EXPECT_EQ(MemRead32(0x40 + Data), 0u);
}

// The two size prefixes differ when repeated: a second 0x67 undoes the first, while a second 0x66
// leaves the operand at 16 bits. With a single 0x67, ModRM 03 would mean [BP+DI]. The last value
// in the FE /7 rows is what StepInstruction must return, a 16-bit immediate that follows the whole
// addressing form: in FE 7C 24 08 CD AB the SIB is 24 and the disp8 is 08, which leaves CD AB, or
// 0xABCD.
TEST_F(DecodeTest, PrefixCombinations) {
  // clang-format off
  RunAll({
      {"67 67 8B 03: two 0x67 prefixes cancel, [EBX] is 32-bit", {0x67, 0x67, 0x8B, 0x03}, {{EBX, Data}},
       {{Data, Dword}}, At(4), {{EAX, 0x12345678}}},
      {"66 0F B6 C3: MOVZX Gw,Eb through the 16-bit 0F block", {0x66, 0x0F, 0xB6, 0xC3},
       {{EAX, 0x11112222}, {EBX, 0x1234FF80}}, {}, At(4), {{EAX, 0x11110080}}},
      {"0F B6 C3: MOVZX Gd,Eb", {0x0F, 0xB6, 0xC3}, {{EAX, 0x11112222}, {EBX, 0x1234FF80}}, {}, At(3),
       {{EAX, 0x00000080}}},
      {"66 66 8B C3: a second 0x66 changes nothing", {0x66, 0x66, 0x8B, 0xC3}, {{EAX, 0x11112222}, {EBX, 0x3333}},
       {}, At(4), {{EAX, 0x11113333}}},
      {"F3 89 C8: REP before a non-string instruction has no effect", {0xF3, 0x89, 0xC8}, {{ECX, 9}}, {}, At(3),
       {{EAX, 9}}},
      {"F2 F3 89 C8: F2 and F3 together", {0xF2, 0xF3, 0x89, 0xC8}, {{ECX, 9}}, {}, At(4), {{EAX, 9}}},
      {"FE F8 34 12: the private FE /7 returns its immediate", {0xFE, 0xF8, 0x34, 0x12}, {}, {}, At(4), {}, {},
       InitialEflags, InitialEflags, 0x1234},
      {"FE 7C 24 08 CD AB: FE /7 takes its SIB and disp8 before the immediate",
       {0xFE, 0x7C, 0x24, 0x08, 0xCD, 0xAB}, {}, {}, At(6), {}, {}, InitialEflags, InitialEflags, 0xABCD},
  });
  // clang-format on
}

// ESP must be raised by the operand size before it serves as a base. For the 16-bit form that is
// StackTop - 8 + 2 = StackTop - 6, so the popped word DD CC lands on the next two bytes of the
// source dword, BB AA. The register form 8F C1 has no address to form and simply loads ECX.
TEST_F(DecodeTest, PopToMemoryFormsTheAddressAfterThePop) {
  // clang-format off
  RunAll({
      {"8F 04 24: POP [ESP] stores at the ESP after the pop", {0x8F, 0x04, 0x24}, {{ESP, StackTop - 8}},
       {{StackTop - 8, {0xDD, 0xCC, 0xBB, 0xAA}}}, At(3), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0xDD, 0xCC, 0xBB, 0xAA}}}},
      {"66 8F 04 24: POP WORD [ESP] pops two bytes", {0x66, 0x8F, 0x04, 0x24}, {{ESP, StackTop - 8}},
       {{StackTop - 8, {0xDD, 0xCC, 0xBB, 0xAA}}}, At(4), {{ESP, StackTop - 6}}, {{StackTop - 6, {0xDD, 0xCC}}}},
      {"8F C1: POP ECX", {0x8F, 0xC1}, {{ESP, StackTop - 4}}, {{StackTop - 4, Dword}}, At(2),
       {{ECX, 0x12345678}, {ESP, StackTop}}},
  });
  // clang-format on
}

}  // namespace
