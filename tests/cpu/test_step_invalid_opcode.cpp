// Invalid opcodes: the undefined two-byte opcodes, UD2, undefined group
// members, CMPXCHG8B with a register and LOCK where it may not stand all
// raise vector 6 at the first prefix with nothing changed, and the report
// names the bytes. LOCK where it may stand changes nothing.
#include <string>

#include "cpu/guest_stop.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;
constexpr uint32_t AllStatus = F | StatusFlags;

struct InvalidCase {
  const char* what;
  std::vector<uint8_t> code;
  const char* reported;  // the bytes the report shows
};

class InvalidOpcodeTest : public StepFixture {
 protected:
  // Memory operands go through EBX, which names the data; ESP points into
  // the stack, so that what POP Ev reads is there.
  void ExpectInvalid(const InvalidCase& c) {
    cpu.ExceptionVector = 0xFF;
    Run({c.what,
         c.code,
         {{EAX, 1}, {EBX, Data}, {ECX, 2}, {ESP, StackTop - 8}},
         {{Data, {1, 2, 3, 4, 5, 6, 7, 8}}},
         At(0),
         {},
         {},
         AllStatus,
         AllStatus});
    EXPECT_EQ(cpu.ExceptionVector, VectorInvalidOpcode) << c.what;
    EXPECT_EQ(cpu.ExceptionCode, 0u) << c.what;
    EXPECT_EQ(cpu.Step, &ExceptionStep) << c.what;
    char what[128];
    FormatException(cpu, what, sizeof what);
    EXPECT_EQ(std::string(what), std::string("guest invalid opcode ") + c.reported + " (vector 6)") << c.what;
  }
  void ExpectAllInvalid(const std::vector<InvalidCase>& cases) {
    for (const InvalidCase& c : cases) ExpectInvalid(c);
  }
};

TEST_F(InvalidOpcodeTest, UndefinedOpcodesRaiseAtTheFirstPrefix) {
  // clang-format off
  ExpectAllInvalid({
      {"0F 0B: UD2", {0x0F, 0x0B}, "0F 0B"},
      {"66 64 0F 0B: UD2 after prefixes stops at the first", {0x66, 0x64, 0x0F, 0x0B}, "66 64 0F 0B"},
      {"0F 04: undefined on every processor", {0x0F, 0x04, 0xC0}, "0F 04"},
      {"0F B9: UD1", {0x0F, 0xB9, 0xC0}, "0F B9"},
      {"0F 6F C1: MMX, which this processor lacks", {0x0F, 0x6F, 0xC1}, "0F 6F"},
      {"0F 10 C1: SSE, which this processor lacks", {0x0F, 0x10, 0xC1}, "0F 10"},
      {"0F 66: a prefix byte after 0F", {0x0F, 0x66, 0x89, 0xC8}, "0F 66"},
      {"66 0F FF: the service trap is not one under 0x66", Cat({{0x66, 0x0F, 0xFF}, Le32(1)}), "66 0F FF"},
      {"0F 30: WRMSR, no instruction for a user-mode program", {0x0F, 0x30}, "0F 30"},
  });
  // clang-format on
}

TEST_F(InvalidOpcodeTest, UndefinedGroupMembersRaiseAfterDecodingTheirModRm) {
  // clang-format off
  ExpectAllInvalid({
      {"FE D0: FE /2", {0xFE, 0xD0}, "FE D0"},
      {"FE 33: FE /6 with memory reads nothing", {0xFE, 0x33}, "FE 33"},
      {"FF 7C 24 08: FF /7 with SIB and displacement", {0xFF, 0x7C, 0x24, 0x08}, "FF 7C"},
      {"66 FF 3B: FF /7 under 0x66", {0x66, 0xFF, 0x3B}, "66 FF 3B"},
      {"0F BA 03 05: 0F BA /0", {0x0F, 0xBA, 0x03, 0x05}, "0F BA 03"},
      {"66 0F BA 0B 05: 0F BA /1 under 0x66", {0x66, 0x0F, 0xBA, 0x0B, 0x05}, "66 0F BA 0B"},
      {"0F C7 03: 0F C7 /0", {0x0F, 0xC7, 0x03}, "0F C7 03"},
      {"0F C7 3B: 0F C7 /7", {0x0F, 0xC7, 0x3B}, "0F C7 3B"},
      {"0F C7 C8: CMPXCHG8B with a register operand", {0x0F, 0xC7, 0xC8}, "0F C7 C8"},
      {"C6 C8 05: C6 /1", {0xC6, 0xC8, 0x05}, "C6 C8"},
      {"C6 F8 05: XABORT, which this processor lacks", {0xC6, 0xF8, 0x05}, "C6 F8"},
      {"C7 7B 08 id: C7 /7 with memory", Cat({{0xC7, 0x7B, 0x08}, Le32(1)}), "C7 7B"},
      {"C7 F8 rel32: XBEGIN, which this processor lacks", Cat({{0xC7, 0xF8}, Le32(0)}), "C7 F8"},
      {"66 C7 0B iw: C7 /1 under 0x66", {0x66, 0xC7, 0x0B, 0x01, 0x00}, "66 C7 0B"},
      {"8C F0: MOV EAX, a seventh segment register", {0x8C, 0xF0}, "8C F0"},
      {"8E C8: MOV CS,AX", {0x8E, 0xC8}, "8E C8"},
      {"8E 3B: MOV /7,[EBX]", {0x8E, 0x3B}, "8E 3B"},
      {"0F 00 33: 0F 00 /6", {0x0F, 0x00, 0x33}, "0F 00 33"},
      {"66 0F 00 F8: 0F 00 /7 under 0x66", {0x66, 0x0F, 0x00, 0xF8}, "66 0F 00 F8"},
      {"0F 01 2B: 0F 01 /5", {0x0F, 0x01, 0x2B}, "0F 01 2B"},
      {"0F 20 C8: MOV EAX,CR1", {0x0F, 0x20, 0xC8}, "0F 20 C8"},
      {"0F 22 F8: MOV CR7,EAX", {0x0F, 0x22, 0xF8}, "0F 22 F8"},
  });
  // clang-format on
}

// POP Ev's other members raise with ESP as it was.
TEST_F(InvalidOpcodeTest, PopGroupMembersLeaveTheStackPointerAsItWas) {
  // clang-format off
  ExpectAllInvalid({
      {"8F C8: 8F /1", {0x8F, 0xC8}, "8F C8"},
      {"8F 3B: 8F /7 with memory", {0x8F, 0x3B}, "8F 3B"},
      {"66 8F 53 04: 8F /2 under 0x66", {0x66, 0x8F, 0x53, 0x04}, "66 8F 53"},
  });
  // clang-format on
}

// x87 encodings no processor of this kind defines; their neighbours run.
TEST_F(InvalidOpcodeTest, UndefinedX87FormsRaise) {
  // clang-format off
  ExpectAllInvalid({
      {"D9 0B: D9 /1 with memory", {0xD9, 0x0B}, "D9 0B"},
      {"D9 D1: beside FNOP", {0xD9, 0xD1}, "D9 D1"},
      {"D9 EF: after the constants", {0xD9, 0xEF}, "D9 EF"},
      {"DA E8: beside FUCOMPP", {0xDA, 0xE8}, "DA E8"},
      {"DB 0B: FISTTP, which came after this processor", {0xDB, 0x0B}, "DB 0B"},
      {"DB E5: after FSETPM", {0xDB, 0xE5}, "DB E5"},
      {"DD 2B: DD /5 with memory", {0xDD, 0x2B}, "DD 2B"},
      {"DE D8: beside FCOMPP", {0xDE, 0xD8}, "DE D8"},
      {"DF E1: beside FNSTSW AX", {0xDF, 0xE1}, "DF E1"},
      {"66 DF FF: after a prefix", {0x66, 0xDF, 0xFF}, "66 DF FF"},
  });
  // clang-format on
}

// Forms that take only memory, given a register.
TEST_F(InvalidOpcodeTest, RegisterOperandsWhereOnlyMemoryMayStand) {
  // clang-format off
  ExpectAllInvalid({
      {"C4 C0: LES with a register", {0xC4, 0xC0}, "C4 C0"},
      {"66 C5 C0: LDS Gw with a register", {0x66, 0xC5, 0xC0}, "66 C5 C0"},
      {"0F B2 C0: LSS with a register", {0x0F, 0xB2, 0xC0}, "0F B2 C0"},
      {"0F B5 C0: LGS with a register", {0x0F, 0xB5, 0xC0}, "0F B5 C0"},
      {"FF D8: far CALL through a register", {0xFF, 0xD8}, "FF D8"},
      {"FF E8: far JMP through a register", {0xFF, 0xE8}, "FF E8"},
      {"66 FF D8: 16-bit far CALL through a register", {0x66, 0xFF, 0xD8}, "66 FF D8"},
      {"8D C0: LEA with a register", {0x8D, 0xC0}, "8D C0"},
      {"66 8D C8: 16-bit LEA with a register", {0x66, 0x8D, 0xC8}, "66 8D C8"},
      {"62 C0: BOUND with a register", {0x62, 0xC0}, "62 C0"},
      {"66 62 C0: 16-bit BOUND with a register", {0x66, 0x62, 0xC0}, "66 62 C0"},
      {"0F 01 C0: SGDT with a register", {0x0F, 0x01, 0xC0}, "0F 01 C0"},
      {"0F 01 C8: SIDT with a register", {0x0F, 0x01, 0xC8}, "0F 01 C8"},
      {"0F 01 D0: LGDT with a register", {0x0F, 0x01, 0xD0}, "0F 01 D0"},
      {"0F 01 D8: LIDT with a register", {0x0F, 0x01, 0xD8}, "0F 01 D8"},
      {"0F 01 F8: INVLPG with a register", {0x0F, 0x01, 0xF8}, "0F 01 F8"},
  });
  // clang-format on
}

TEST_F(InvalidOpcodeTest, LockWhereItMayNotStand) {
  // clang-format off
  ExpectAllInvalid({
      {"F0 89 C8: LOCK MOV EAX,ECX", {0xF0, 0x89, 0xC8}, "F0 89 C8"},
      {"F0 8B 03: LOCK MOV EAX,[EBX]", {0xF0, 0x8B, 0x03}, "F0 8B 03"},
      {"F0 01 C8: LOCK ADD EAX,ECX: a register destination", {0xF0, 0x01, 0xC8}, "F0 01 C8"},
      {"F0 03 03: LOCK ADD EAX,[EBX]: the memory is the source", {0xF0, 0x03, 0x03}, "F0 03 03"},
      {"F0 05 id: LOCK ADD EAX,imm32", {0xF0, 0x05, 1, 0, 0, 0}, "F0 05"},
      {"F0 40: LOCK INC EAX", {0xF0, 0x40}, "F0 40"},
      {"F0 39 03: LOCK CMP [EBX],EAX", {0xF0, 0x39, 0x03}, "F0 39 03"},
      {"F0 80 3B 01: LOCK CMP byte [EBX],1", {0xF0, 0x80, 0x3B, 0x01}, "F0 80 3B"},
      {"F0 85 03: LOCK TEST [EBX],EAX", {0xF0, 0x85, 0x03}, "F0 85 03"},
      {"F0 F6 03 01: LOCK TEST byte [EBX],1", {0xF0, 0xF6, 0x03, 0x01}, "F0 F6 03"},
      {"F0 0F A3 03: LOCK BT [EBX],EAX", {0xF0, 0x0F, 0xA3, 0x03}, "F0 0F A3 03"},
      {"F0 0F BA 23 05: LOCK BT [EBX],5", {0xF0, 0x0F, 0xBA, 0x23, 0x05}, "F0 0F BA 23"},
      {"F0 0F AB C1: LOCK BTS ECX,EAX", {0xF0, 0x0F, 0xAB, 0xC1}, "F0 0F AB C1"},
      {"F0 87 C1: LOCK XCHG ECX,EAX", {0xF0, 0x87, 0xC1}, "F0 87 C1"},
      {"F0 91: LOCK XCHG ECX,EAX (short form)", {0xF0, 0x91}, "F0 91"},
      {"F0 FF C0: LOCK INC EAX (FF /0)", {0xF0, 0xFF, 0xC0}, "F0 FF C0"},
      {"F0 FF 33: LOCK PUSH [EBX]", {0xF0, 0xFF, 0x33}, "F0 FF 33"},
      {"F0 0F B1 C8: LOCK CMPXCHG EAX,ECX", {0xF0, 0x0F, 0xB1, 0xC8}, "F0 0F B1 C8"},
      {"F0 0F C1 C8: LOCK XADD EAX,ECX", {0xF0, 0x0F, 0xC1, 0xC8}, "F0 0F C1 C8"},
      {"F0 0F C7 C8: LOCK CMPXCHG8B with a register", {0xF0, 0x0F, 0xC7, 0xC8}, "F0 0F C7 C8"},
      {"F0 0F 44 03: LOCK CMOVE EAX,[EBX]", {0xF0, 0x0F, 0x44, 0x03}, "F0 0F 44 03"},
      {"F0 90: LOCK NOP", {0xF0, 0x90}, "F0 90"},
      {"F0 A4: LOCK MOVSB", {0xF0, 0xA4}, "F0 A4"},
      {"F0 D8 03: LOCK FADD dword [EBX]", {0xF0, 0xD8, 0x03}, "F0 D8 03"},
      {"F0 0F FF: LOCK before the service trap", Cat({{0xF0, 0x0F, 0xFF}, Le32(1)}), "F0 0F FF"},
      {"F0 0F 0B: LOCK UD2", {0xF0, 0x0F, 0x0B}, "F0 0F 0B"},
      {"66 F0 89 C8: after a prefix", {0x66, 0xF0, 0x89, 0xC8}, "66 F0 89 C8"},
      {"16 prefixes: longer than any instruction", std::vector<uint8_t>(16, 0xF0),
       "F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0 F0"},
  });
  // clang-format on
}

using LockTest = StepFixture;

// LOCK is accepted before the read-modify-write forms with a memory
// destination and changes nothing of what they do.
TEST_F(LockTest, LockWhereItMayStand) {
  const std::vector<uint8_t> one = {1, 0, 0, 0};
  // clang-format off
  RunAll({
      {"F0 01 03: LOCK ADD [EBX],EAX", {0xF0, 0x01, 0x03}, {{EAX, 2}, {EBX, Data}}, {{Data, one}}, At(3), {},
       {{Data, {3, 0, 0, 0}}}, F, F | FlagPF},
      {"F0 83 03 01: LOCK ADD dword [EBX],1", {0xF0, 0x83, 0x03, 0x01}, {{EBX, Data}}, {{Data, one}}, At(4), {},
       {{Data, {2, 0, 0, 0}}}},
      {"F0 80 33 FF: LOCK XOR byte [EBX],0xFF", {0xF0, 0x80, 0x33, 0xFF}, {{EBX, Data}}, {{Data, one}}, At(4), {},
       {{Data, {0xFE, 0, 0, 0}}}, F, F | FlagSF},
      {"F0 FF 03: LOCK INC dword [EBX]", {0xF0, 0xFF, 0x03}, {{EBX, Data}}, {{Data, one}}, At(3), {},
       {{Data, {2, 0, 0, 0}}}},
      {"F0 FE 0B: LOCK DEC byte [EBX]", {0xF0, 0xFE, 0x0B}, {{EBX, Data}}, {{Data, one}}, At(3), {},
       {{Data, {0, 0, 0, 0}}}, F, F | FlagZF | FlagPF},
      {"F0 F7 13: LOCK NOT dword [EBX]", {0xF0, 0xF7, 0x13}, {{EBX, Data}}, {{Data, one}}, At(3), {},
       {{Data, {0xFE, 0xFF, 0xFF, 0xFF}}}},
      {"F0 F7 1B: LOCK NEG dword [EBX]", {0xF0, 0xF7, 0x1B}, {{EBX, Data}}, {{Data, one}}, At(3), {},
       {{Data, {0xFF, 0xFF, 0xFF, 0xFF}}}, F, F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"F0 0F AB 03: LOCK BTS [EBX],EAX", {0xF0, 0x0F, 0xAB, 0x03}, {{EAX, 1}, {EBX, Data}}, {{Data, one}}, At(4),
       {}, {{Data, {3, 0, 0, 0}}}},
      {"F0 0F BA 33 00: LOCK BTR [EBX],0", {0xF0, 0x0F, 0xBA, 0x33, 0x00}, {{EBX, Data}}, {{Data, one}}, At(5), {},
       {{Data, {0, 0, 0, 0}}}, F, F | FlagCF},
      {"F0 87 03: LOCK XCHG [EBX],EAX", {0xF0, 0x87, 0x03}, {{EAX, 7}, {EBX, Data}}, {{Data, one}}, At(3),
       {{EAX, 1}}, {{Data, {7, 0, 0, 0}}}},
      {"F0 86 03: LOCK XCHG [EBX],AL", {0xF0, 0x86, 0x03}, {{EAX, 7}, {EBX, Data}}, {{Data, one}}, At(3),
       {{EAX, 1}}, {{Data, {7, 0, 0, 0}}}},
      {"F0 0F B1 0B: LOCK CMPXCHG [EBX],ECX", {0xF0, 0x0F, 0xB1, 0x0B}, {{EAX, 1}, {EBX, Data}, {ECX, 9}},
       {{Data, one}}, At(4), {}, {{Data, {9, 0, 0, 0}}}, F, F | FlagZF | FlagPF},
      {"F0 0F C1 03: LOCK XADD [EBX],EAX", {0xF0, 0x0F, 0xC1, 0x03}, {{EAX, 5}, {EBX, Data}}, {{Data, one}}, At(4),
       {{EAX, 1}}, {{Data, {6, 0, 0, 0}}}, F, F | FlagPF},
      {"F0 0F C7 0B: LOCK CMPXCHG8B [EBX]", {0xF0, 0x0F, 0xC7, 0x0B}, {{EAX, 1}, {EBX, Data}, {ECX, 2}},
       {{Data, {1, 0, 0, 0, 0, 0, 0, 0}}}, At(4), {}, {{Data, {0, 0, 0x13, 0, 2, 0, 0, 0}}}, F, F | FlagZF},
      {"66 F0 01 03: LOCK ADD [EBX],AX after 0x66", {0x66, 0xF0, 0x01, 0x03}, {{EAX, 0xFFFF}, {EBX, Data}},
       {{Data, one}}, At(4), {}, {{Data, {0, 0, 0, 0}}}, F, F | FlagCF | FlagPF | FlagAF | FlagZF},
      {"F0 66 3E 01 03: prefixes after LOCK", {0xF0, 0x66, 0x3E, 0x01, 0x03}, {{EAX, 1}, {EBX, Data}},
       {{Data, one}}, At(5), {}, {{Data, {2, 0, 0, 0}}}},
      {"F0 F0 01 03: LOCK twice", {0xF0, 0xF0, 0x01, 0x03}, {{EAX, 1}, {EBX, Data}}, {{Data, one}}, At(4), {},
       {{Data, {2, 0, 0, 0}}}},
  });
  // clang-format on
}

using InvalidOpcodeDeathTest = StepFixture;

// The step after the raise reports the instruction and ends the guest with
// the status of a CPU exception.
TEST_F(InvalidOpcodeDeathTest, TheNextStepReportsAndEnds) {
  Code({0x3E, 0x0F, 0x0B});
  cpu.Gpr[EAX] = 0x1234;
  StepInstruction(cpu);
  ASSERT_EQ(cpu.Step, &ExceptionStep);
  EXPECT_EXIT(RunSlice(cpu), ::testing::ExitedWithCode(ExitGuestException),
              "tarn: guest invalid opcode 3E 0F 0B \\(vector 6\\) at EIP 0x00120000\n"
              "tarn:   EAX=00001234 ");
}

}  // namespace
