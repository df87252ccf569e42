// Instruction lengths: for every kind of instruction the step must consume
// exactly its prefixes, opcode, ModRM, SIB, displacement and immediates, so
// that EIP lands on the next instruction. Only EIP is checked here; what the
// instructions compute is tested with their operations. The start state keeps
// every form well-defined: memory operands point into the test region, the
// divisor ECX is 1 and the REP count is 1.
#include "tests/cpu/test_step_fixture.h"

namespace {

struct LengthCase {
  const char* what;
  std::vector<uint8_t> bytes;
  uint32_t length;
};

class LengthTest : public StepFixture {
 protected:
  void Check(const std::vector<LengthCase>& cases) {
    for (const LengthCase& c : cases) {
      SCOPED_TRACE(c.what);
      Reset();
      RepChunk = 0;
      Code(c.bytes);
      cpu.Gpr[ECX] = 1;
      cpu.Gpr[EBX] = Data;
      cpu.Gpr[ESP] = StackTop - 0x100;
      cpu.Gpr[EBP] = Data + 0x200;
      cpu.Gpr[ESI] = Data + 0x400;
      cpu.Gpr[EDI] = Data + 0x600;
      EXPECT_EQ(StepInstruction(cpu), 0u);
      EXPECT_EQ(cpu.Eip, At(c.length)) << std::hex << "EIP 0x" << cpu.Eip;
      EXPECT_EQ(LazyFlags.Kind, FlagsCurrent);
    }
  }
};

TEST_F(LengthTest, ArithmeticAndLogic) {
  // clang-format off
  Check({
      {"00 C0 ADD AL,AL", {0x00, 0xC0}, 2},
      {"01 43 08 ADD [EBX+8],EAX", {0x01, 0x43, 0x08}, 3},
      {"02 03 ADD AL,[EBX]", {0x02, 0x03}, 2},
      {"2B 04 8B SUB EAX,[EBX+ECX*4]", {0x2B, 0x04, 0x8B}, 3},
      {"04 7F ADD AL,imm8", {0x04, 0x7F}, 2},
      {"05 id ADD EAX,imm32", {0x05, 1, 2, 3, 4}, 5},
      {"66 05 iw ADD AX,imm16", {0x66, 0x05, 1, 2}, 4},
      {"66 01 C0 ADD AX,AX", {0x66, 0x01, 0xC0}, 3},
      {"3C 01 CMP AL,imm8", {0x3C, 0x01}, 2},
      {"3D id CMP EAX,imm32", {0x3D, 1, 2, 3, 4}, 5},
      {"66 3D iw CMP AX,imm16", {0x66, 0x3D, 1, 2}, 4},
      {"38 C0 CMP AL,AL", {0x38, 0xC0}, 2},
      {"66 3B 03 CMP AX,[EBX]", {0x66, 0x3B, 0x03}, 3},
      {"80 C0 ib ADD AL,imm8", {0x80, 0xC0, 0x01}, 3},
      {"82 3B ib CMP byte [EBX],imm8", {0x82, 0x3B, 0x01}, 3},
      {"81 C0 id ADD EAX,imm32", {0x81, 0xC0, 1, 2, 3, 4}, 6},
      {"81 BB d32 id CMP [EBX+d32],imm32", {0x81, 0xBB, 0, 0, 0, 0, 1, 2, 3, 4}, 10},
      {"66 81 C0 iw ADD AX,imm16", {0x66, 0x81, 0xC0, 1, 2}, 5},
      {"83 C0 ib ADD EAX,imm8", {0x83, 0xC0, 0x01}, 3},
      {"66 83 C0 ib ADD AX,imm8", {0x66, 0x83, 0xC0, 0x01}, 4},
      {"84 C0 TEST AL,AL", {0x84, 0xC0}, 2},
      {"85 C0 TEST EAX,EAX", {0x85, 0xC0}, 2},
      {"A8 ib TEST AL,imm8", {0xA8, 0x01}, 2},
      {"A9 id TEST EAX,imm32", {0xA9, 1, 2, 3, 4}, 5},
      {"66 A9 iw TEST AX,imm16", {0x66, 0xA9, 1, 2}, 4},
      {"F6 C0 ib TEST AL,imm8", {0xF6, 0xC0, 0x01}, 3},
      {"F6 C8 ib TEST AL,imm8 (reg 1)", {0xF6, 0xC8, 0x01}, 3},
      {"F7 C0 id TEST EAX,imm32", {0xF7, 0xC0, 1, 2, 3, 4}, 6},
      {"66 F7 C0 iw TEST AX,imm16", {0x66, 0xF7, 0xC0, 1, 2}, 5},
      {"40 INC EAX", {0x40}, 1},
      {"4F DEC EDI", {0x4F}, 1},
      {"66 40 INC AX", {0x66, 0x40}, 2},
      {"FE C0 INC AL", {0xFE, 0xC0}, 2},
      {"FE 0B DEC byte [EBX]", {0xFE, 0x0B}, 2},
      {"FF C0 INC EAX", {0xFF, 0xC0}, 2},
      {"66 FF 03 INC word [EBX]", {0x66, 0xFF, 0x03}, 3},
      {"F6 D0 NOT AL", {0xF6, 0xD0}, 2},
      {"F7 D8 NEG EAX", {0xF7, 0xD8}, 2},
      {"66 F7 D8 NEG AX", {0x66, 0xF7, 0xD8}, 3},
      {"F6 E1 MUL CL", {0xF6, 0xE1}, 2},
      {"F7 E9 IMUL ECX", {0xF7, 0xE9}, 2},
      {"F7 F1 DIV ECX", {0xF7, 0xF1}, 2},
      {"66 F7 F9 IDIV CX", {0x66, 0xF7, 0xF9}, 3},
      {"69 C0 id IMUL EAX,EAX,imm32", {0x69, 0xC0, 1, 2, 3, 4}, 6},
      {"66 69 C0 iw IMUL AX,AX,imm16", {0x66, 0x69, 0xC0, 1, 2}, 5},
      {"6B C0 ib IMUL EAX,EAX,imm8", {0x6B, 0xC0, 0x05}, 3},
      {"66 6B 03 ib IMUL AX,[EBX],imm8", {0x66, 0x6B, 0x03, 0x05}, 4},
      {"0F AF C1 IMUL EAX,ECX", {0x0F, 0xAF, 0xC1}, 3},
      {"66 0F AF C1 IMUL AX,CX", {0x66, 0x0F, 0xAF, 0xC1}, 4},
      {"27 DAA", {0x27}, 1},
      {"2F DAS", {0x2F}, 1},
      {"37 AAA", {0x37}, 1},
      {"3F AAS", {0x3F}, 1},
      {"D4 0A AAM", {0xD4, 0x0A}, 2},
      {"D5 0A AAD", {0xD5, 0x0A}, 2},
  });
  // clang-format on
}

TEST_F(LengthTest, ShiftsAndRotates) {
  // clang-format off
  Check({
      {"C0 E0 03 SHL AL,3", {0xC0, 0xE0, 0x03}, 3},
      {"C1 F8 03 SAR EAX,3", {0xC1, 0xF8, 0x03}, 3},
      {"66 C1 C0 03 ROL AX,3", {0x66, 0xC1, 0xC0, 0x03}, 4},
      {"C1 63 08 03 SHL dword [EBX+8],3", {0xC1, 0x63, 0x08, 0x03}, 4},
      {"D0 E8 SHR AL,1", {0xD0, 0xE8}, 2},
      {"D1 D0 RCL EAX,1", {0xD1, 0xD0}, 2},
      {"66 D1 D8 RCR AX,1", {0x66, 0xD1, 0xD8}, 3},
      {"D2 E0 SHL AL,CL", {0xD2, 0xE0}, 2},
      {"D3 C8 ROR EAX,CL", {0xD3, 0xC8}, 2},
      {"66 D3 F0 SHL AX,CL (reg 6)", {0x66, 0xD3, 0xF0}, 3},
      {"0F A4 C8 05 SHLD EAX,ECX,5", {0x0F, 0xA4, 0xC8, 0x05}, 4},
      {"0F A5 C8 SHLD EAX,ECX,CL", {0x0F, 0xA5, 0xC8}, 3},
      {"66 0F AC C8 05 SHRD AX,CX,5", {0x66, 0x0F, 0xAC, 0xC8, 0x05}, 5},
      {"0F AD 0B SHRD [EBX],ECX,CL", {0x0F, 0xAD, 0x0B}, 3},
  });
  // clang-format on
}

TEST_F(LengthTest, DataMovementAndConversions) {
  // clang-format off
  Check({
      {"91 XCHG EAX,ECX", {0x91}, 1},
      {"66 97 XCHG AX,DI", {0x66, 0x97}, 2},
      {"A0 d32 MOV AL,moffs8", Cat({{0xA0}, Le32(Data)}), 5},
      {"A1 d32 MOV EAX,moffs32", Cat({{0xA1}, Le32(Data)}), 5},
      {"A2 d32 MOV moffs8,AL", Cat({{0xA2}, Le32(Data)}), 5},
      {"A3 d32 MOV moffs32,EAX", Cat({{0xA3}, Le32(Data)}), 5},
      {"66 A1 d32 MOV AX,moffs16", Cat({{0x66, 0xA1}, Le32(Data)}), 6},
      {"66 A3 d32 MOV moffs16,AX", Cat({{0x66, 0xA3}, Le32(Data)}), 6},
      {"64 67 A1 d16 MOV EAX,FS:moffs with a 16-bit offset", {0x64, 0x67, 0xA1, 0x10, 0x00}, 5},
      {"60 PUSHAD", {0x60}, 1},
      {"61 POPAD", {0x61}, 1},
      {"66 60 PUSHA", {0x66, 0x60}, 2},
      {"66 61 POPA", {0x66, 0x61}, 2},
      {"07 POP ES", {0x07}, 1},
      {"17 POP SS", {0x17}, 1},
      {"1F POP DS", {0x1F}, 1},
      {"66 1F POP DS (16)", {0x66, 0x1F}, 2},
      {"0F A1 POP FS", {0x0F, 0xA1}, 2},
      {"0F A9 POP GS", {0x0F, 0xA9}, 2},
      {"66 0F A9 POP GS (16)", {0x66, 0x0F, 0xA9}, 3},
      {"98 CWDE", {0x98}, 1},
      {"99 CDQ", {0x99}, 1},
      {"66 98 CBW", {0x66, 0x98}, 2},
      {"66 99 CWD", {0x66, 0x99}, 2},
      {"D6 SALC", {0xD6}, 1},
      {"D7 XLAT", {0xD7}, 1},
      {"0F C8 BSWAP EAX", {0x0F, 0xC8}, 2},
      {"66 0F CF BSWAP EDI", {0x66, 0x0F, 0xCF}, 3},
      {"0F A3 03 BT [EBX],EAX", {0x0F, 0xA3, 0x03}, 3},
      {"0F AB C1 BTS ECX,EAX", {0x0F, 0xAB, 0xC1}, 3},
      {"66 0F B3 03 BTR [EBX],AX", {0x66, 0x0F, 0xB3, 0x03}, 4},
      {"0F BB C1 BTC ECX,EAX", {0x0F, 0xBB, 0xC1}, 3},
      {"0F BA 23 05 BT [EBX],5", {0x0F, 0xBA, 0x23, 0x05}, 4},
      {"0F BA F8 05 BTC EAX,5", {0x0F, 0xBA, 0xF8, 0x05}, 4},
      {"66 0F BA E8 05 BTS AX,5", {0x66, 0x0F, 0xBA, 0xE8, 0x05}, 5},
      {"0F BC C1 BSF EAX,ECX", {0x0F, 0xBC, 0xC1}, 3},
      {"66 0F BD C1 BSR AX,CX", {0x66, 0x0F, 0xBD, 0xC1}, 4},
      {"62 03 BOUND EAX,[EBX]", {0x62, 0x03}, 2},
      {"66 62 03 BOUND AX,[EBX] within bounds 0..0", {0x66, 0x62, 0x03}, 3},
  });
  // clang-format on
}

TEST_F(LengthTest, StringInstructions) {
  // clang-format off
  Check({
      {"A4 MOVSB", {0xA4}, 1},
      {"A5 MOVSD", {0xA5}, 1},
      {"66 A5 MOVSW", {0x66, 0xA5}, 2},
      {"A6 CMPSB", {0xA6}, 1},
      {"A7 CMPSD", {0xA7}, 1},
      {"AA STOSB", {0xAA}, 1},
      {"66 AB STOSW", {0x66, 0xAB}, 2},
      {"AC LODSB", {0xAC}, 1},
      {"AD LODSD", {0xAD}, 1},
      {"AE SCASB", {0xAE}, 1},
      {"66 AF SCASW", {0x66, 0xAF}, 2},
      {"6C INSB", {0x6C}, 1},
      {"6D INSD", {0x6D}, 1},
      {"6E OUTSB", {0x6E}, 1},
      {"66 6F OUTSW", {0x66, 0x6F}, 2},
      {"F3 A5 REP MOVSD with ECX 1", {0xF3, 0xA5}, 2},
      {"66 F3 A5 REP MOVSW", {0x66, 0xF3, 0xA5}, 3},
      {"F2 AE REPNE SCASB", {0xF2, 0xAE}, 2},
      {"F3 A6 REPE CMPSB", {0xF3, 0xA6}, 2},
      {"26 AC LODSB with an ES source override", {0x26, 0xAC}, 2},
  });
  // clang-format on
}

TEST_F(LengthTest, FlagsFramesAndSystem) {
  // clang-format off
  Check({
      {"F5 CMC", {0xF5}, 1},
      {"F8 CLC", {0xF8}, 1},
      {"F9 STC", {0xF9}, 1},
      {"FA CLI", {0xFA}, 1},
      {"FB STI", {0xFB}, 1},
      {"FC CLD", {0xFC}, 1},
      {"FD STD", {0xFD}, 1},
      {"90 NOP", {0x90}, 1},
      {"9B WAIT", {0x9B}, 1},
      {"0F 06 CLTS", {0x0F, 0x06}, 2},
      {"0F A2 CPUID", {0x0F, 0xA2}, 2},
      {"C8 10 00 02 ENTER 16,2 takes its two immediates", {0xC8, 0x10, 0x00, 0x02}, 4},
      {"66 C8 08 00 00 ENTER 8,0 (16)", {0x66, 0xC8, 0x08, 0x00, 0x00}, 5},
      {"C9 LEAVE", {0xC9}, 1},
      {"66 C9 LEAVE (16)", {0x66, 0xC9}, 2},
      {"E2 00 LOOP to the next instruction", {0xE2, 0x00}, 2},
      {"E1 00 LOOPE", {0xE1, 0x00}, 2},
      {"E0 00 LOOPNE", {0xE0, 0x00}, 2},
      {"E3 00 JECXZ", {0xE3, 0x00}, 2},
      {"E4 60 IN AL,imm8", {0xE4, 0x60}, 2},
      {"E5 60 IN EAX,imm8", {0xE5, 0x60}, 2},
      {"66 E5 60 IN AX,imm8", {0x66, 0xE5, 0x60}, 3},
      {"E6 60 OUT imm8,AL", {0xE6, 0x60}, 2},
      {"66 E7 60 OUT imm8,AX", {0x66, 0xE7, 0x60}, 3},
      {"EC IN AL,DX", {0xEC}, 1},
      {"66 ED IN AX,DX", {0x66, 0xED}, 2},
      {"EE OUT DX,AL", {0xEE}, 1},
      {"EF OUT DX,EAX", {0xEF}, 1},
      {"0F 00 C0 SLDT EAX", {0x0F, 0x00, 0xC0}, 3},
      {"0F 00 0B STR [EBX]", {0x0F, 0x00, 0x0B}, 3},
      {"66 0F 00 D0 LLDT AX", {0x66, 0x0F, 0x00, 0xD0}, 4},
      {"0F 01 03 SGDT [EBX]", {0x0F, 0x01, 0x03}, 3},
      {"0F 01 53 10 LGDT [EBX+16]", {0x0F, 0x01, 0x53, 0x10}, 4},
      {"0F 01 E0 SMSW EAX", {0x0F, 0x01, 0xE0}, 3},
      {"66 0F 01 F0 LMSW AX", {0x66, 0x0F, 0x01, 0xF0}, 4},
      {"0F 20 C0 MOV EAX,CR0", {0x0F, 0x20, 0xC0}, 3},
      {"0F 21 C0 MOV EAX,DR0", {0x0F, 0x21, 0xC0}, 3},
      {"0F 22 C0 MOV CR0,EAX", {0x0F, 0x22, 0xC0}, 3},
      {"0F 23 C0 MOV DR0,EAX", {0x0F, 0x23, 0xC0}, 3},
      {"0F 02 C1 LAR EAX,ECX", {0x0F, 0x02, 0xC1}, 3},
      {"66 0F 03 03 LSL AX,[EBX]", {0x66, 0x0F, 0x03, 0x03}, 4},
      {"66 63 C0 ARPL AX,AX", {0x66, 0x63, 0xC0}, 3},
      {"63 03 ARPL [EBX],AX without 0x66", {0x63, 0x03}, 2},
  });
  // clang-format on
}

TEST_F(LengthTest, PentiumProAdditions) {
  // clang-format off
  Check({
      {"0F 4F C1 CMOVG EAX,ECX", {0x0F, 0x4F, 0xC1}, 3},
      {"0F 40 44 8B 10 CMOVO EAX,[EBX+ECX*4+16]", {0x0F, 0x40, 0x44, 0x8B, 0x10}, 5},
      {"66 0F 44 83 d32 CMOVE AX,[EBX+disp32]", Cat({{0x66, 0x0F, 0x44, 0x83}, Le32(0x10)}), 8},
      {"0F B0 0B CMPXCHG [EBX],CL", {0x0F, 0xB0, 0x0B}, 3},
      {"0F B1 4B 08 CMPXCHG [EBX+8],ECX", {0x0F, 0xB1, 0x4B, 0x08}, 4},
      {"66 0F B1 C8 CMPXCHG AX,CX", {0x66, 0x0F, 0xB1, 0xC8}, 4},
      {"0F C0 C8 XADD AL,CL", {0x0F, 0xC0, 0xC8}, 3},
      {"0F C1 8B d32 XADD [EBX+disp32],ECX", Cat({{0x0F, 0xC1, 0x8B}, Le32(0x20)}), 7},
      {"0F C7 0B CMPXCHG8B [EBX]", {0x0F, 0xC7, 0x0B}, 3},
      {"0F C7 4C 24 10 CMPXCHG8B [ESP+16]", {0x0F, 0xC7, 0x4C, 0x24, 0x10}, 5},
      {"0F 31 RDTSC", {0x0F, 0x31}, 2},
      {"0F 1F 00 NOP [EAX]", {0x0F, 0x1F, 0x00}, 3},
      {"0F 1F 40 00 NOP [EAX+0]", {0x0F, 0x1F, 0x40, 0x00}, 4},
      {"0F 1F 44 00 00 NOP [EAX+EAX+0]", {0x0F, 0x1F, 0x44, 0x00, 0x00}, 5},
      {"66 0F 1F 44 00 00 NOP WORD [EAX+EAX+0]", {0x66, 0x0F, 0x1F, 0x44, 0x00, 0x00}, 6},
      {"0F 1F 80 d32 NOP [EAX+disp32]", Cat({{0x0F, 0x1F, 0x80}, Le32(0)}), 7},
      {"66 2E 0F 1F 84 00 d32 NOP WORD CS:[EAX+EAX+disp32]", Cat({{0x66, 0x2E, 0x0F, 0x1F, 0x84, 0x00}, Le32(0)}),
       10},
      {"F0 0F C1 0B LOCK XADD [EBX],ECX", {0xF0, 0x0F, 0xC1, 0x0B}, 4},
      {"F0 83 43 04 01 LOCK ADD dword [EBX+4],1", {0xF0, 0x83, 0x43, 0x04, 0x01}, 5},
  });
  // clang-format on
}

}  // namespace
