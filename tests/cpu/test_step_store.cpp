// The store stage: where A (and B) go, for instructions whose op is None or a
// condition, so that the fetch and store stages alone decide the result.
// The jump and return stores are with the control transfers.
#include "tests/cpu/test_step_fixture.h"

namespace {

const std::vector<uint8_t> Ones = {0xFF, 0xFF, 0xFF, 0xFF};
const std::vector<uint8_t> Dword = {0x78, 0x56, 0x34, 0x12};  // 0x12345678

using StoreTest = StepFixture;

TEST_F(StoreTest, ByteStores) {
  const uint32_t zf = InitialEflags | FlagZF;
  // clang-format off
  RunAll({
      {"0F 95 03: SETNE [EBX] with ZF clear writes exactly the byte 1", {0x0F, 0x95, 0x03}, {{EBX, Data}},
       {{Data, Ones}}, At(3), {}, {{Data, {0x01}}}},
      {"0F 95 03: SETNE [EBX] with ZF set writes the byte 0", {0x0F, 0x95, 0x03}, {{EBX, Data}}, {{Data, Ones}},
       At(3), {}, {{Data, {0x00}}}, zf, zf},
      {"0F 94 C4: SETE AH writes only AH", {0x0F, 0x94, 0xC4}, {{EAX, 0xFFFFFFFF}}, {}, At(3), {{EAX, 0xFFFF01FF}},
       {}, zf, zf},
      {"C6 03 AB: MOV byte [EBX],imm8", {0xC6, 0x03, 0xAB}, {{EBX, Data}}, {{Data, Ones}}, At(3), {},
       {{Data, {0xAB}}}},
      {"88 C4: MOV AH,AL (store Eb into an 8-bit register)", {0x88, 0xC4}, {{EAX, 0x11223344}}, {}, At(2),
       {{EAX, 0x11224444}}},
      {"8A 03: MOV AL,[EBX]", {0x8A, 0x03}, {{EAX, 0x11223344}, {EBX, Data}}, {{Data, Dword}}, At(2),
       {{EAX, 0x11223378}}},
      {"8A FB: MOV BH,BL", {0x8A, 0xFB}, {{EBX, 0x000000C5}}, {}, At(2), {{EBX, 0x0000C5C5}}},
      {"86 03: XCHG [EBX],AL", {0x86, 0x03}, {{EAX, 0x11223344}, {EBX, Data}}, {{Data, Dword}}, At(2),
       {{EAX, 0x11223378}}, {{Data, {0x44}}}},
      {"86 C4: XCHG AH,AL swaps the two bytes", {0x86, 0xC4}, {{EAX, 0x11223344}}, {}, At(2), {{EAX, 0x11224433}}},
  });
  // clang-format on
}

TEST_F(StoreTest, WordStoresChangeOnlyTheLowHalf) {
  // clang-format off
  RunAll({
      {"66 89 03: MOV [EBX],AX writes two bytes", {0x66, 0x89, 0x03}, {{EAX, 0x11223344}, {EBX, Data}},
       {{Data, Ones}}, At(3), {}, {{Data, {0x44, 0x33}}}},
      {"66 C7 03 34 12: MOV word [EBX],imm16", {0x66, 0xC7, 0x03, 0x34, 0x12}, {{EBX, Data}}, {{Data, Ones}}, At(5),
       {}, {{Data, {0x34, 0x12}}}},
      {"66 8B 03: MOV AX,[EBX]", {0x66, 0x8B, 0x03}, {{EAX, 0xAAAABBBB}, {EBX, Data}}, {{Data, Dword}}, At(3),
       {{EAX, 0xAAAA5678}}},
      {"66 87 03: XCHG [EBX],AX", {0x66, 0x87, 0x03}, {{EAX, 0xAAAABBBB}, {EBX, Data}}, {{Data, Dword}}, At(3),
       {{EAX, 0xAAAA5678}}, {{Data, {0xBB, 0xBB}}}},
      {"66 87 C8: XCHG AX,CX through ModRM", {0x66, 0x87, 0xC8}, {{EAX, 0x11112222}, {ECX, 0x33334444}}, {}, At(3),
       {{EAX, 0x11114444}, {ECX, 0x33332222}}},
      {"66 B9 34 12: MOV CX,imm16 (store Reg16)", {0x66, 0xB9, 0x34, 0x12}, {{ECX, 0xFFFFFFFF}}, {}, At(4),
       {{ECX, 0xFFFF1234}}},
      {"66 59: POP CX pops two bytes", {0x66, 0x59}, {{ECX, 0xFFFFFFFF}, {ESP, StackTop - 4}},
       {{StackTop - 4, Dword}}, At(2), {{ECX, 0xFFFF5678}, {ESP, StackTop - 2}}},
      {"66 8C D8: MOV AX,DS stores a 16-bit 0", {0x66, 0x8C, 0xD8}, {{EAX, 0xFFFFFFFF}}, {}, At(3),
       {{EAX, 0xFFFF0000}}},
      {"66 C5 03: LDS AX,[EBX] loads the offset into AX", {0x66, 0xC5, 0x03}, {{EAX, 0xAAAABBBB}, {EBX, Data}},
       {{Data, Dword}}, At(3), {{EAX, 0xAAAA5678}}},
      {"66 0F B2 03: LSS AX,[EBX]", {0x66, 0x0F, 0xB2, 0x03}, {{EAX, 0xAAAABBBB}, {EBX, Data}}, {{Data, Dword}},
       At(4), {{EAX, 0xAAAA5678}}},
  });
  // clang-format on
}

TEST_F(StoreTest, DwordStores) {
  // clang-format off
  RunAll({
      {"89 03: MOV [EBX],EAX", {0x89, 0x03}, {{EAX, 0x11223344}, {EBX, Data}}, {}, At(2), {},
       {{Data, {0x44, 0x33, 0x22, 0x11}}}},
      {"C7 43 04 imm32: MOV dword [EBX+4],imm32", Cat({{0xC7, 0x43, 0x04}, Le32(0xCAFEBABE)}), {{EBX, Data}}, {},
       At(7), {}, {{Data + 4, {0xBE, 0xBA, 0xFE, 0xCA}}}},
      {"0F BF C3: MOVSX EAX,BX", {0x0F, 0xBF, 0xC3}, {{EBX, 0x00008001}}, {}, At(3), {{EAX, 0xFFFF8001}}},
      {"0F BE 03: MOVSX EAX,byte [EBX]", {0x0F, 0xBE, 0x03}, {{EBX, Data}}, {{Data, {0x80}}}, At(3),
       {{EAX, 0xFFFFFF80}}},
      {"0F B7 03: MOVZX EAX,word [EBX]", {0x0F, 0xB7, 0x03}, {{EAX, 0xFFFFFFFF}, {EBX, Data}}, {{Data, Ones}},
       At(3), {{EAX, 0x0000FFFF}}},
      {"87 03: XCHG [EBX],EAX", {0x87, 0x03}, {{EAX, 0x11223344}, {EBX, Data}}, {{Data, Dword}}, At(2),
       {{EAX, 0x12345678}}, {{Data, {0x44, 0x33, 0x22, 0x11}}}},
      {"87 C8: XCHG EAX,ECX through ModRM", {0x87, 0xC8}, {{EAX, 1}, {ECX, 2}}, {}, At(2), {{EAX, 2}, {ECX, 1}}},
      {"8C D8: MOV EAX,DS clears all 32 bits", {0x8C, 0xD8}, {{EAX, 0xFFFFFFFF}}, {}, At(2), {{EAX, 0}}},
      {"8C 1B: MOV [EBX],DS writes a 16-bit 0", {0x8C, 0x1B}, {{EBX, Data}}, {{Data, Ones}}, At(2), {},
       {{Data, {0x00, 0x00}}}},
      {"B9 imm32: MOV ECX,imm32 (store Reg32)", Cat({{0xB9}, Le32(0x89ABCDEF)}), {}, {}, At(5), {{ECX, 0x89ABCDEF}}},
      {"B4 7F: MOV AH,imm8 (store Reg8)", {0xB4, 0x7F}, {{EAX, 0xFFFFFFFF}}, {}, At(2), {{EAX, 0xFFFF7FFF}}},
      {"5F: POP EDI", {0x5F}, {{ESP, StackTop - 4}}, {{StackTop - 4, Dword}}, At(1),
       {{EDI, 0x12345678}, {ESP, StackTop}}},
      {"C5 03: LDS EAX,[EBX] loads the offset into EAX", {0xC5, 0x03}, {{EBX, Data}},
       {{Data, {0x78, 0x56, 0x34, 0x12, 0x23, 0x00}}}, At(2), {{EAX, 0x12345678}}},
      {"C4 0B: LES ECX,[EBX]", {0xC4, 0x0B}, {{EBX, Data}}, {{Data, Dword}}, At(2), {{ECX, 0x12345678}}},
      {"0F B4 03: LFS EAX,[EBX]", {0x0F, 0xB4, 0x03}, {{EBX, Data}}, {{Data, Dword}}, At(3), {{EAX, 0x12345678}}},
      {"0F B5 03: LGS EAX,[EBX]", {0x0F, 0xB5, 0x03}, {{EBX, Data}}, {{Data, Dword}}, At(3), {{EAX, 0x12345678}}},
      {"8E D8: MOV DS,AX accepts the selector and changes nothing", {0x8E, 0xD8}, {{EAX, 0x1234}}, {}, At(2)},
      {"8E 13: MOV SS,[EBX] reads a word and changes nothing", {0x8E, 0x13}, {{EBX, Data}}, {{Data, Dword}}, At(2)},
  });
  // clang-format on
}

TEST_F(StoreTest, Pushes) {
  // clang-format off
  RunAll({
      {"50: PUSH EAX", {0x50}, {{EAX, 0x11223344}}, {}, At(1), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0x44, 0x33, 0x22, 0x11}}}},
      {"66 50: PUSH AX pushes two bytes", {0x66, 0x50}, {{EAX, 0x11223344}}, {}, At(2), {{ESP, StackTop - 2}},
       {{StackTop - 2, {0x44, 0x33}}}},
      {"6A 80: PUSH imm8 is sign-extended", {0x6A, 0x80}, {}, {}, At(2), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0x80, 0xFF, 0xFF, 0xFF}}}},
      {"66 6A 80: PUSH imm8 under 0x66 pushes its low 16 bits", {0x66, 0x6A, 0x80}, {}, {}, At(3),
       {{ESP, StackTop - 2}}, {{StackTop - 2, {0x80, 0xFF}}}},
      {"68 imm32: PUSH imm32", Cat({{0x68}, Le32(0x01020304)}), {}, {}, At(5), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0x04, 0x03, 0x02, 0x01}}}},
      {"66 68 imm16: PUSH imm16", {0x66, 0x68, 0x34, 0x12}, {}, {}, At(4), {{ESP, StackTop - 2}},
       {{StackTop - 2, {0x34, 0x12}}}},
      {"9C: PUSHFD pushes the complete EFLAGS", {0x9C}, {}, {}, At(1), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0x02, 0x02, 0x20, 0x00}}}},
      {"66 9C: PUSHF pushes its low 16 bits", {0x66, 0x9C}, {}, {}, At(2), {{ESP, StackTop - 2}},
       {{StackTop - 2, {0x02, 0x02}}}},
      {"0E: PUSH CS pushes a 32-bit 0", {0x0E}, {}, {{StackTop - 4, Ones}}, At(1), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0, 0, 0, 0}}}},
      {"66 1E: PUSH DS under 0x66 pushes a 16-bit 0", {0x66, 0x1E}, {}, {{StackTop - 4, Ones}}, At(2),
       {{ESP, StackTop - 2}}, {{StackTop - 2, {0, 0}}}},
      {"0F A0: PUSH FS pushes 0", {0x0F, 0xA0}, {}, {{StackTop - 4, Ones}}, At(2), {{ESP, StackTop - 4}},
       {{StackTop - 4, {0, 0, 0, 0}}}},
      {"FF 33: PUSH [EBX]", {0xFF, 0x33}, {{EBX, Data}}, {{Data, Dword}}, At(2), {{ESP, StackTop - 4}},
       {{StackTop - 4, Dword}}},
      {"FF 34 24: PUSH [ESP] reads the old top before pushing", {0xFF, 0x34, 0x24}, {{ESP, StackTop - 4}},
       {{StackTop - 4, Dword}}, At(3), {{ESP, StackTop - 8}}, {{StackTop - 8, Dword}}},
      {"66 FF 33: PUSH word [EBX]", {0x66, 0xFF, 0x33}, {{EBX, Data}}, {{Data, Dword}}, At(3),
       {{ESP, StackTop - 2}}, {{StackTop - 2, {0x78, 0x56}}}},
  });
  // clang-format on
}

TEST_F(StoreTest, FlagLoads) {
  const uint32_t withOf = InitialEflags | FlagOF;
  // clang-format off
  RunAll({
      {"9F: LAHF copies the low byte of EFLAGS into AH", {0x9F}, {{EAX, 0xFFFFFFFF}}, {}, At(1),
       {{EAX, 0xFFFF43FF}}, {}, InitialEflags | FlagCF | FlagZF, InitialEflags | FlagCF | FlagZF},
      {"9E: SAHF loads SF ZF AF PF CF from AH and keeps OF", {0x9E}, {{EAX, 0x0000FF00}}, {}, At(1), {}, {},
       withOf, withOf | 0xD5},
      {"9E: SAHF with AH 0 clears the five flags, bit 1 stays", {0x9E}, {}, {}, At(1), {}, {},
       InitialEflags | 0xD5, InitialEflags},
      {"9D: POPFD of 0 clears IF and ID, keeps bit 1", {0x9D}, {{ESP, StackTop - 4}}, {}, At(1), {{ESP, StackTop}},
       {}, InitialEflags, 0x00000002},
      {"9D: POPFD of all ones sets every loadable flag", {0x9D}, {{ESP, StackTop - 4}}, {{StackTop - 4, Ones}},
       At(1), {{ESP, StackTop}}, {}, InitialEflags, 0x00247FD7},
      // A 16-bit POPF writes only the low half of EFLAGS: ID stays as it was.
      {"66 9D: POPF of all ones pops 16 bits and keeps ID set", {0x66, 0x9D}, {{ESP, StackTop - 4}},
       {{StackTop - 4, Ones}}, At(2), {{ESP, StackTop - 2}}, {}, InitialEflags, 0x00207FD7},
      {"66 9D: POPF of 0 clears the low flags and keeps ID and AC set", {0x66, 0x9D}, {{ESP, StackTop - 4}}, {},
       At(2), {{ESP, StackTop - 2}}, {}, InitialEflags | FlagAC, 0x00240002},
      {"66 9D: POPF of all ones keeps ID clear", {0x66, 0x9D}, {{ESP, StackTop - 4}}, {{StackTop - 4, Ones}},
       At(2), {{ESP, StackTop - 2}}, {}, 0x00000202, 0x00007FD7},
  });
  // clang-format on
  // POPF keeps the string step in line with DF.
  Reset();
  Code({0x9D});
  cpu.Gpr[ESP] = StackTop - 4;
  MemWrite32(StackTop - 4, FlagDF);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.DirectionStep, -1);
}

}  // namespace
