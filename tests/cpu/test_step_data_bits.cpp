// Bit tests, bit scans, BSWAP, the flag instructions and the system
// instructions that a flat user-mode guest may still execute.
#include "tests/cpu/test_step_data_fixture.h"

namespace {

using BitTest = DataStepFixture;
using FlagTest = DataStepFixture;
using SystemTest = DataStepFixture;

constexpr uint32_t Cf = InitialEflags | FlagCF;
// Flags a bit test must leave alone.
constexpr uint32_t Others = InitialEflags | FlagZF | FlagSF | FlagOF | FlagPF | FlagAF;

TEST_F(BitTest, BitTestsOnRegisters) {
  // clang-format off
  CheckAll({
      {"0F BA E0 21 BT EAX,33 tests bit 1", {0x0F, 0xBA, 0xE0, 0x21}, {{EAX, 2}}, {}, At(4), {}, {}, InitialEflags, Cf},
      {"0F BA E0 21 BT EAX,33 with bit 1 clear", {0x0F, 0xBA, 0xE0, 0x21}, {{EAX, 0xFFFFFFFD}}, {}, At(4), {}, {}, Cf,
       InitialEflags},
      {"0F A3 C8 BT EAX,ECX takes ECX modulo 32", {0x0F, 0xA3, 0xC8}, {{EAX, 0x80000000}, {ECX, 63}}, {}, At(3), {},
       {}, InitialEflags, Cf},
      {"0F A3 C8 BT keeps every other flag", {0x0F, 0xA3, 0xC8}, {{EAX, 1}, {ECX, 0}}, {}, At(3), {}, {}, Others,
       Others | FlagCF},
      {"0F AB C8 BTS EAX,ECX", {0x0F, 0xAB, 0xC8}, {{EAX, 0}, {ECX, 4}}, {}, At(3), {{EAX, 0x10}}},
      {"0F B3 C8 BTR EAX,ECX", {0x0F, 0xB3, 0xC8}, {{EAX, 0xFF}, {ECX, 4}}, {}, At(3), {{EAX, 0xEF}}, {},
       InitialEflags, Cf},
      {"0F BB C8 BTC EAX,ECX sets a clear bit", {0x0F, 0xBB, 0xC8}, {{EAX, 0}, {ECX, 31}}, {}, At(3),
       {{EAX, 0x80000000}}},
      {"0F BB C8 BTC EAX,ECX clears a set bit", {0x0F, 0xBB, 0xC8}, {{EAX, 0x80000000}, {ECX, 31}}, {}, At(3),
       {{EAX, 0}}, {}, InitialEflags, Cf},
      {"0F BA E8 07 BTS EAX,7", {0x0F, 0xBA, 0xE8, 0x07}, {{EAX, 0}}, {}, At(4), {{EAX, 0x80}}},
      {"0F BA F0 07 BTR EAX,7", {0x0F, 0xBA, 0xF0, 0x07}, {{EAX, 0x80}}, {}, At(4), {{EAX, 0}}, {}, InitialEflags, Cf},
      {"0F BA F8 00 BTC EAX,0", {0x0F, 0xBA, 0xF8, 0x00}, {{EAX, 1}}, {}, At(4), {{EAX, 0}}, {}, InitialEflags, Cf},
      {"66 0F BA E0 11 BT AX,17 tests bit 1", {0x66, 0x0F, 0xBA, 0xE0, 0x11}, {{EAX, 2}}, {}, At(5), {}, {},
       InitialEflags, Cf},
      {"66 0F AB C8 BTS AX,CX takes CX modulo 16 and keeps the upper half", {0x66, 0x0F, 0xAB, 0xC8},
       {{EAX, 0x12340000}, {ECX, 0x1F}}, {}, At(4), {{EAX, 0x12348000}}},
  });
  // clang-format on
}

// A register bit offset also selects the element: signed, in whole
// doublewords (words for the 16-bit forms). An immediate one does not.
TEST_F(BitTest, BitTestsOnMemory) {
  // clang-format off
  CheckAll({
      {"0F AB 0B BTS [EBX],ECX with 35 sets bit 3 of the doubleword at +4", {0x0F, 0xAB, 0x0B},
       {{EBX, Data + 0x10}, {ECX, 35}}, {}, At(3), {}, {{Data + 0x14, {0x08, 0, 0, 0}}}},
      {"0F AB 0B BTS [EBX],ECX with -1 sets bit 31 of the doubleword at -4", {0x0F, 0xAB, 0x0B},
       {{EBX, Data + 0x10}, {ECX, 0xFFFFFFFF}}, {}, At(3), {}, {{Data + 0xC, {0, 0, 0, 0x80}}}},
      {"0F A3 0B BT [EBX],ECX with 64 reads two doublewords on", {0x0F, 0xA3, 0x0B}, {{EBX, Data}, {ECX, 64}},
       {{Data + 8, {1}}}, At(3), {}, {}, InitialEflags, Cf},
      {"0F B3 0B BTR [EBX],ECX with -32 clears bit 0 a doubleword back", {0x0F, 0xB3, 0x0B},
       {{EBX, Data + 0x10}, {ECX, 0xFFFFFFE0}}, {{Data + 0xC, {0xFF}}}, At(3), {}, {{Data + 0xC, {0xFE}}},
       InitialEflags, Cf},
      {"66 0F AB 0B BTS [EBX],CX with 17 sets bit 1 of the word at +2", {0x66, 0x0F, 0xAB, 0x0B},
       {{EBX, Data + 0x10}, {ECX, 17}}, {}, At(4), {}, {{Data + 0x12, {0x02, 0}}}},
      {"66 0F AB 0B BTS [EBX],CX with -1 sets bit 15 of the word at -2", {0x66, 0x0F, 0xAB, 0x0B},
       {{EBX, Data + 0x10}, {ECX, 0x0000FFFF}}, {}, At(4), {}, {{Data + 0xE, {0, 0x80}}}},
      {"0F BA 2B 23 BTS [EBX],35 stays in the doubleword at EBX", {0x0F, 0xBA, 0x2B, 0x23}, {{EBX, Data}}, {}, At(4),
       {}, {{Data, {0x08, 0, 0, 0}}}},
      {"0F BB 0B BTC [EBX],ECX", {0x0F, 0xBB, 0x0B}, {{EBX, Data}, {ECX, 9}}, {{Data, {0, 0x02}}}, At(3), {},
       {{Data, {0, 0}}}, InitialEflags, Cf},
  });
  // clang-format on
}

TEST_F(BitTest, BitScans) {
  const uint32_t zf = InitialEflags | FlagZF;
  // clang-format off
  CheckAll({
      {"0F BC C8 BSF ECX,EAX of 0 sets ZF and leaves ECX", {0x0F, 0xBC, 0xC8}, {{ECX, 0x12345678}}, {}, At(3), {}, {},
       InitialEflags, zf},
      {"0F BD C8 BSR ECX,EAX of 0 likewise", {0x0F, 0xBD, 0xC8}, {{ECX, 0x12345678}}, {}, At(3), {}, {},
       InitialEflags, zf},
      {"0F BC C8 BSF finds the lowest set bit and clears ZF", {0x0F, 0xBC, 0xC8}, {{EAX, 0x00080100}}, {}, At(3),
       {{ECX, 8}}, {}, zf, InitialEflags},
      {"0F BD C8 BSR finds the highest set bit", {0x0F, 0xBD, 0xC8}, {{EAX, 0x00080100}}, {}, At(3), {{ECX, 19}}},
      {"0F BD C8 BSR of bit 31", {0x0F, 0xBD, 0xC8}, {{EAX, 0x80000001}}, {}, At(3), {{ECX, 31}}},
      {"0F BC 03 BSF EAX,[EBX]", {0x0F, 0xBC, 0x03}, {{EBX, Data}}, {{Data, Le32(0x80000000)}}, At(3), {{EAX, 31}}},
      {"0F BC C8 BSF leaves the other flags", {0x0F, 0xBC, 0xC8}, {{EAX, 1}, {ECX, 9}}, {}, At(3), {{ECX, 0}}, {},
       Others, Others & ~FlagZF},
      {"66 0F BC C8 BSF CX,AX looks at AX only", {0x66, 0x0F, 0xBC, 0xC8}, {{EAX, 0x00010000}, {ECX, 0xAAAA5555}},
       {}, At(4), {}, {}, InitialEflags, zf},
      {"66 0F BD C8 BSR CX,AX writes CX only", {0x66, 0x0F, 0xBD, 0xC8}, {{EAX, 0x8001}, {ECX, 0xAAAA5555}}, {},
       At(4), {{ECX, 0xAAAA000F}}},
      {"66 0F BC C8 BSF CX,AX", {0x66, 0x0F, 0xBC, 0xC8}, {{EAX, 0x8000}, {ECX, 0xAAAA5555}}, {}, At(4),
       {{ECX, 0xAAAA000F}}},
  });
  // clang-format on
}

TEST_F(BitTest, ByteSwap) {
  // clang-format off
  CheckAll({
      {"0F C8 BSWAP EAX", {0x0F, 0xC8}, {{EAX, 0x11223344}}, {}, At(2), {{EAX, 0x44332211}}},
      {"0F CF BSWAP EDI", {0x0F, 0xCF}, {{EDI, 0x80000001}}, {}, At(2), {{EDI, 0x01000080}}},
      {"66 0F CC BSWAP ESP stays 32-bit under 0x66", {0x66, 0x0F, 0xCC}, {{ESP, 0xAABBCCDD}}, {}, At(3),
       {{ESP, 0xDDCCBBAA}}},
  });
  // clang-format on
}

TEST_F(FlagTest, FlagInstructions) {
  const uint32_t df = InitialEflags | FlagDF;
  const uint32_t noIf = InitialEflags & ~FlagIF;
  // clang-format off
  CheckAll({
      {"F8 CLC", {0xF8}, {}, {}, At(1), {}, {}, Others | FlagCF, Others},
      {"F9 STC", {0xF9}, {}, {}, At(1), {}, {}, Others, Others | FlagCF},
      {"F5 CMC sets a clear CF", {0xF5}, {}, {}, At(1), {}, {}, InitialEflags, Cf},
      {"F5 CMC clears a set CF", {0xF5}, {}, {}, At(1), {}, {}, Others | FlagCF, Others},
      {"FA CLI clears IF only", {0xFA}, {}, {}, At(1), {}, {}, Others, Others & ~FlagIF},
      {"FB STI sets IF", {0xFB}, {}, {}, At(1), {}, {}, noIf, InitialEflags},
      {"FC CLD", {0xFC}, {}, {}, At(1), {}, {}, df | FlagCF, InitialEflags | FlagCF},
      {"FD STD", {0xFD}, {}, {}, At(1), {}, {}, InitialEflags, df},
      {"FD STD with DF already set", {0xFD}, {}, {}, At(1), {}, {}, df, df},
      // SAHF: SF ZF AF PF CF from AH; OF stays, bits 1, 3 and 5 are not loaded.
      {"9E SAHF of 0xFF keeps OF", {0x9E}, {{EAX, 0xFF00}}, {}, At(1), {}, {}, InitialEflags | FlagOF,
       InitialEflags | FlagOF | FlagSF | FlagZF | FlagAF | FlagPF | FlagCF},
      {"9E SAHF of 0 clears the five and keeps OF", {0x9E}, {}, {}, At(1), {}, {}, Others | FlagCF,
       InitialEflags | FlagOF},
      {"9F LAHF", {0x9F}, {{EAX, 0x12345678}}, {}, At(1), {{EAX, 0x12340378}}, {}, InitialEflags | FlagCF, Cf},
  });
  // clang-format on
}

TEST_F(FlagTest, CldSetsTheStepEvenWhenDfIsClear) {
  Code({0xFC});
  cpu.DirectionStep = -1;  // out of step with DF, as after a careless host write
  StepInstruction(cpu);
  EXPECT_EQ(cpu.DirectionStep, 1);
  EXPECT_EQ(cpu.Eflags, InitialEflags);
}

// Fixed answers where no state exists: STR, SGDT/SIDT, LAR and LSL give 0.
TEST_F(SystemTest, SystemInstructions) {
  // clang-format off
  CheckAll({
      {"0F 00 C0 SLDT AX", {0x0F, 0x00, 0xC0}, {{EAX, 0xFFFFFFFF}}, {}, At(3), {{EAX, 0xFFFF0000}}},
      {"0F 00 0B STR [EBX] writes a word 0", {0x0F, 0x00, 0x0B}, {{EBX, Data}}, {{Data, {0xFF, 0xFF, 0xFF}}}, At(3),
       {}, {{Data, {0, 0, 0xFF}}}},
      {"0F 00 D0 LLDT AX", {0x0F, 0x00, 0xD0}, {{EAX, 0x28}}, {}, At(3)},
      {"0F 00 D8 LTR AX", {0x0F, 0x00, 0xD8}, {{EAX, 0x28}}, {}, At(3)},
      {"0F 00 E0 VERR AX leaves ZF", {0x0F, 0x00, 0xE0}, {{EAX, 0x28}}, {}, At(3), {}, {}, Others, Others},
      {"0F 00 E8 VERW AX", {0x0F, 0x00, 0xE8}, {{EAX, 0x28}}, {}, At(3)},
      {"0F 01 03 SGDT [EBX]: limit 0, base 0", {0x0F, 0x01, 0x03}, {{EBX, Data}},
       {{Data, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}, At(3), {}, {{Data, {0, 0, 0, 0, 0, 0, 0xFF}}}},
      {"0F 01 0B SIDT [EBX]", {0x0F, 0x01, 0x0B}, {{EBX, Data}}, {{Data, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}, At(3),
       {}, {{Data, {0, 0, 0, 0, 0, 0}}}},
      {"0F 01 13 LGDT [EBX]", {0x0F, 0x01, 0x13}, {{EBX, Data}}, {{Data, {1, 2, 3, 4, 5, 6}}}, At(3)},
      {"0F 01 E0 SMSW AX reads CR0", {0x0F, 0x01, 0xE0}, {{EAX, 0x12340000}}, {}, At(3), {{EAX, 0x1234FFFF}}},
      {"0F 01 F0 LMSW AX", {0x0F, 0x01, 0xF0}, {{EAX, 0}}, {}, At(3)},
      {"0F 20 C0 MOV EAX,CR0", {0x0F, 0x20, 0xC0}, {}, {}, At(3), {{EAX, 0xFFFFFFFF}}},
      {"0F 20 D9 MOV ECX,CR3 reads back its number", {0x0F, 0x20, 0xD9}, {}, {}, At(3), {{ECX, 3}}},
      {"0F 22 C0 MOV CR0,EAX", {0x0F, 0x22, 0xC0}, {{EAX, 0x12345678}}, {}, At(3)},
      {"0F 21 F8 MOV EAX,DR7 gives 0", {0x0F, 0x21, 0xF8}, {{EAX, 5}}, {}, At(3), {{EAX, 0}}},
      {"0F 23 C0 MOV DR0,EAX", {0x0F, 0x23, 0xC0}, {{EAX, 5}}, {}, At(3)},
      {"0F 02 C1 LAR EAX,ECX gives 0, no flags", {0x0F, 0x02, 0xC1}, {{EAX, 5}, {ECX, 0x2B}}, {}, At(3), {{EAX, 0}}},
      {"66 0F 03 C1 LSL AX,CX gives 0 in AX", {0x66, 0x0F, 0x03, 0xC1}, {{EAX, 0x12345678}, {ECX, 0x2B}}, {}, At(4),
       {{EAX, 0x12340000}}},
      {"66 63 03 ARPL [EBX],AX changes nothing", {0x66, 0x63, 0x03}, {{EAX, 3}, {EBX, Data}}, {{Data, {0x28, 0}}},
       At(3), {}, {}, Others, Others},
      {"0F 06 CLTS", {0x0F, 0x06}, {}, {}, At(2)},
  });
  // clang-format on
}

TEST_F(SystemTest, ControlRegisterWritesChangeNothing) {
  Code({0x0F, 0x22, 0xC0, 0x0F, 0x01, 0xF0, 0x0F, 0x01, 0xE1});  // MOV CR0,EAX; LMSW AX; SMSW CX
  cpu.Gpr[EAX] = 0;
  StepInstruction(cpu);
  StepInstruction(cpu);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Cr0, 0xFFFFFFFFu);
  EXPECT_EQ(cpu.Gpr[ECX], 0xFFFFu);
}

}  // namespace
