// Multiplies, divides, AAM and AAD through one step each: the registers
// they write themselves, CF and OF of the products (and the four flags they
// keep), signed truncation, and the divide error, which leaves every
// register as it was and EIP at the first prefix.
#include "cpu/guest_stop.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;
constexpr uint32_t AllStatus = F | StatusFlags;
constexpr uint32_t Overflow = FlagCF | FlagOF;
// The flags MUL and IMUL leave as they were.
constexpr uint32_t Kept = F | FlagSF | FlagZF | FlagAF | FlagPF;

const std::vector<uint8_t> DataAt = Le32(Data);

using MultiplyTest = StepFixture;

TEST_F(MultiplyTest, UnsignedMultiplySetsCarryWhenTheHighHalfIsUsed) {
  // clang-format off
  RunAll({
      {"F6 E3: MUL BL into AX", {0xF6, 0xE3}, {{EAX, 0xAAAA0010}, {EBX, 0x10}}, {}, At(2), {{EAX, 0xAAAA0100}}, {},
       Kept, Kept | Overflow},
      {"F6 E3: MUL BL with a zero upper half clears CF and OF and keeps the rest", {0xF6, 0xE3},
       {{EAX, 0x02}, {EBX, 0x03}}, {}, At(2), {{EAX, 0x06}}, {}, AllStatus, Kept},
      {"66 F7 E1: MUL CX into DX:AX", {0x66, 0xF7, 0xE1}, {{EAX, 0x1111FFFF}, {ECX, 0xFFFF}, {EDX, 0x22223333}}, {},
       At(3), {{EAX, 0x11110001}, {EDX, 0x2222FFFE}}, {}, F, F | Overflow},
      {"F7 E7: MUL EDI into EDX:EAX", {0xF7, 0xE7}, {{EAX, 0xFFFFFFFF}, {EDI, 0xFFFFFFFF}}, {}, At(2),
       {{EAX, 1}, {EDX, 0xFFFFFFFE}}, {}, F, F | Overflow},
      {"F7 E7: MUL EDI with a zero high half writes EDX = 0", {0xF7, 0xE7},
       {{EAX, 0x10000}, {EDI, 0xFFFF}, {EDX, 0x12345678}}, {}, At(2), {{EAX, 0xFFFF0000}, {EDX, 0}}, {}, AllStatus,
       Kept},
      {"F7 25 disp32: MUL dword [Data]", Cat({{0xF7, 0x25}, DataAt}), {{EAX, 0x10000}},
       {{Data, {0x00, 0x00, 0x01, 0x00}}}, At(6), {{EAX, 0}, {EDX, 1}}, {}, F, F | Overflow},
  });
  // clang-format on
}

TEST_F(MultiplyTest, SignedMultiplyChecksTheSignExtension) {
  // clang-format off
  RunAll({
      {"F6 EB: IMUL BL, -1 x -128 = 128 does not fit in AL", {0xF6, 0xEB}, {{EAX, 0xFF}, {EBX, 0x80}}, {}, At(2),
       {{EAX, 0x0080}}, {}, F, F | Overflow},
      {"F6 EB: IMUL BL, -1 x 127 = -127 fits", {0xF6, 0xEB}, {{EAX, 0xFF}, {EBX, 0x7F}}, {}, At(2), {{EAX, 0xFF81}},
       {}, F | Overflow, F},
      {"66 F7 E9: IMUL CX, -32768 x -1", {0x66, 0xF7, 0xE9}, {{EAX, 0x8000}, {ECX, 0xFFFF}, {EDX, 0xFFFFFFFF}}, {},
       At(3), {{EAX, 0x8000}, {EDX, 0xFFFF0000}}, {}, F, F | Overflow},
      {"F7 E9: IMUL ECX, -2 x 3 = -6 fits", {0xF7, 0xE9}, {{EAX, 0xFFFFFFFE}, {ECX, 3}}, {}, At(2),
       {{EAX, 0xFFFFFFFA}, {EDX, 0xFFFFFFFF}}, {}, AllStatus, Kept},
      {"F7 E9: IMUL ECX, 2^31 - 1 squared", {0xF7, 0xE9}, {{EAX, 0x7FFFFFFF}, {ECX, 0x7FFFFFFF}}, {}, At(2),
       {{EAX, 0x00000001}, {EDX, 0x3FFFFFFF}}, {}, F, F | Overflow},
      // ModRM C3: G = AX/EAX, E = BX/EBX.
      {"66 69 C3 imm16: IMUL AX,BX,-128 with BX = 256 is exactly -32768", {0x66, 0x69, 0xC3, 0x80, 0xFF},
       {{EAX, 0x12345678}, {EBX, 0x0100}}, {}, At(5), {{EAX, 0x12348000}}, {}, F | Overflow, F},
      {"66 69 C3 imm16: IMUL AX,BX,1 with BX = 32767", {0x66, 0x69, 0xC3, 0x01, 0x00}, {{EBX, 0x7FFF}}, {}, At(5),
       {{EAX, 0x7FFF}}, {}, F, F},
      {"66 69 C3 imm16: IMUL AX,BX,128 with BX = 256 is 32768", {0x66, 0x69, 0xC3, 0x80, 0x00}, {{EBX, 0x0100}}, {},
       At(5), {{EAX, 0x8000}}, {}, F, F | Overflow},
      {"66 6B C3 FF: IMUL AX,BX,-1 with BX = -32768", {0x66, 0x6B, 0xC3, 0xFF}, {{EBX, 0x8000}}, {}, At(4),
       {{EAX, 0x8000}}, {}, F, F | Overflow},
      {"6B C3 FF: IMUL EAX,EBX,-1 with EBX = -2^31", {0x6B, 0xC3, 0xFF}, {{EBX, 0x80000000}}, {}, At(3),
       {{EAX, 0x80000000}}, {}, F, F | Overflow},
      {"69 C3 imm32: IMUL EAX,EBX,-2^31 with EBX = 1 fits", Cat({{0x69, 0xC3}, Le32(0x80000000)}), {{EBX, 1}}, {},
       At(6), {{EAX, 0x80000000}}, {}, AllStatus, Kept},
      {"0F AF C3: IMUL EAX,EBX, 2^16 x 2^16", {0x0F, 0xAF, 0xC3}, {{EAX, 0x10000}, {EBX, 0x10000}}, {}, At(3),
       {{EAX, 0}}, {}, F, F | Overflow},
      {"66 0F AF C3: IMUL AX,BX, -1 x -1 keeps the upper half of EAX", {0x66, 0x0F, 0xAF, 0xC3},
       {{EAX, 0xABCDFFFF}, {EBX, 0xFFFF}}, {}, At(4), {{EAX, 0xABCD0001}}, {}, F, F},
      {"66 6B 05 disp32 FE: IMUL AX,[Data],-2", Cat({{0x66, 0x6B, 0x05}, DataAt, {0xFE}}), {},
       {{Data, {0x00, 0x40}}}, At(8), {{EAX, 0x8000}}, {}, F, F},
  });
  // clang-format on
}

TEST_F(MultiplyTest, DividesLeaveTheFlags) {
  // clang-format off
  RunAll({
      {"F6 F1: DIV CL", {0xF6, 0xF1}, {{EAX, 0x0107}, {ECX, 0x10}}, {}, At(2), {{EAX, 0x0710}}, {}, AllStatus,
       AllStatus},
      {"66 F7 F1: DIV CX with DX:AX = 0x10000", {0x66, 0xF7, 0xF1}, {{EAX, 0xAAAA0000}, {ECX, 2}, {EDX, 0xBBBB0001}},
       {}, At(3), {{EAX, 0xAAAA8000}, {EDX, 0xBBBB0000}}},
      {"F7 F1: DIV ECX with the largest quotient", {0xF7, 0xF1},
       {{EAX, 0xFFFFFFFF}, {ECX, 0xFFFFFFFF}, {EDX, 0xFFFFFFFE}}, {}, At(2), {{EAX, 0xFFFFFFFF}, {EDX, 0xFFFFFFFE}}},
      {"F7 F1: DIV ECX of 2^32 by 16", {0xF7, 0xF1}, {{EAX, 0}, {ECX, 0x10}, {EDX, 1}}, {}, At(2),
       {{EAX, 0x10000000}, {EDX, 0}}},
      {"F7 F9: IDIV ECX, -7 / 2 truncates toward zero", {0xF7, 0xF9}, {{EAX, 0xFFFFFFF9}, {ECX, 2}, {EDX, 0xFFFFFFFF}},
       {}, At(2), {{EAX, 0xFFFFFFFD}, {EDX, 0xFFFFFFFF}}, {}, F, F},
      {"F7 F9: IDIV ECX, 7 / -2: the remainder has the dividend's sign", {0xF7, 0xF9},
       {{EAX, 7}, {ECX, 0xFFFFFFFE}, {EDX, 0}}, {}, At(2), {{EAX, 0xFFFFFFFD}, {EDX, 1}}},
      {"F7 F9: IDIV ECX, -2^32 / 2 is exactly -2^31", {0xF7, 0xF9}, {{EAX, 0}, {ECX, 2}, {EDX, 0xFFFFFFFF}}, {},
       At(2), {{EAX, 0x80000000}, {EDX, 0}}},
      {"F7 F9: IDIV ECX, -2^31 / 1", {0xF7, 0xF9}, {{EAX, 0x80000000}, {ECX, 1}, {EDX, 0xFFFFFFFF}}, {}, At(2),
       {{EDX, 0}}},
      {"F6 F9: IDIV CL, -7 / 2", {0xF6, 0xF9}, {{EAX, 0x1234FFF9}, {ECX, 2}}, {}, At(2), {{EAX, 0x1234FFFD}}},
      {"66 F7 F9: IDIV CX, -32768 / 1", {0x66, 0xF7, 0xF9}, {{EAX, 0x8000}, {ECX, 1}, {EDX, 0xFFFF}}, {}, At(3),
       {{EDX, 0}}},
      {"F6 35 disp32: DIV byte [Data]", Cat({{0xF6, 0x35}, DataAt}), {{EAX, 0x00FF}}, {{Data, {0x10}}}, At(6),
       {{EAX, 0x0F0F}}},
  });
  // clang-format on
}

struct DivideErrorCase {
  const char* what;
  std::vector<uint8_t> code;
  std::vector<RegValue> regs;
  bool byZero;
};

TEST_F(MultiplyTest, DivideErrorsChangeNoRegister) {
  // clang-format off
  const DivideErrorCase cases[] = {
      {"F6 F1: DIV CL by 0", {0xF6, 0xF1}, {{EAX, 0x1234}, {ECX, 0xFFFFFF00}}, true},
      {"66 F7 F1: DIV CX by 0 stops at the 0x66", {0x66, 0xF7, 0xF1}, {{EAX, 5}}, true},
      {"3E 66 F7 F1: DIV CX by 0 stops at the first prefix", {0x3E, 0x66, 0xF7, 0xF1}, {{EAX, 5}}, true},
      {"F7 F1: DIV ECX by 0", {0xF7, 0xF1}, {{EAX, 5}, {EDX, 6}}, true},
      {"F6 F1: DIV CL with a quotient of 0x100", {0xF6, 0xF1}, {{EAX, 0x1000}, {ECX, 0x10}}, false},
      {"66 F7 F1: DIV CX with DX = CX", {0x66, 0xF7, 0xF1}, {{ECX, 0x8000}, {EDX, 0x8000}}, false},
      {"F7 F1: DIV ECX with EDX = ECX", {0xF7, 0xF1}, {{ECX, 7}, {EDX, 7}}, false},
      {"F7 F9: IDIV ECX, -2^31 / -1", {0xF7, 0xF9}, {{EAX, 0x80000000}, {ECX, 0xFFFFFFFF}, {EDX, 0xFFFFFFFF}}, false},
      {"F7 F9: IDIV ECX, 2^31 / 1", {0xF7, 0xF9}, {{EAX, 0x80000000}, {ECX, 1}, {EDX, 0}}, false},
      {"66 F7 F9: IDIV CX, -32768 / -1", {0x66, 0xF7, 0xF9}, {{EAX, 0x8000}, {ECX, 0xFFFF}, {EDX, 0xFFFF}}, false},
      {"F6 F9: IDIV CL, 128 / 1", {0xF6, 0xF9}, {{EAX, 0x0080}, {ECX, 1}}, false},
      {"F6 F9: IDIV CL, -129 / 1", {0xF6, 0xF9}, {{EAX, 0xFF7F}, {ECX, 1}}, false},
      {"F6 35 disp32: DIV byte [Data] by 0", Cat({{0xF6, 0x35}, DataAt}), {{EAX, 1}}, true},
      {"D4 00: AAM 0", {0xD4, 0x00}, {{EAX, 0x1234}}, true},
  };
  // clang-format on
  for (const DivideErrorCase& c : cases) {
    cpu.ExceptionVector = 0xFF;
    Run({c.what, c.code, c.regs, {}, At(0), {}, {}, AllStatus, AllStatus});
    EXPECT_EQ(cpu.ExceptionVector, VectorDivideError) << c.what;
    // Windows tells a zero divisor from a quotient too large by this code.
    EXPECT_EQ(cpu.ExceptionCode, c.byZero ? DivisorWasZero : 0u) << c.what;
    EXPECT_EQ(cpu.Step, &ExceptionStep) << c.what;
  }
}

TEST_F(MultiplyTest, AsciiAdjustAfterMultiplyAndBeforeDivide) {
  const uint32_t untouched = F | FlagCF | FlagAF | FlagOF;
  // clang-format off
  RunAll({
      {"D4 0A: AAM splits 63 into 6 and 3", {0xD4, 0x0A}, {{EAX, 0x1234003F}}, {}, At(2), {{EAX, 0x12340603}}, {},
       untouched | FlagZF, untouched | FlagPF},
      {"D4 10: AAM 16 of 0", {0xD4, 0x10}, {{EAX, 0xFF00}}, {}, At(2), {{EAX, 0x0000}}, {}, F | FlagSF,
       F | FlagZF | FlagPF},
      {"D4 07: AAM 7 of 0xFF", {0xD4, 0x07}, {{EAX, 0x00FF}}, {}, At(2), {{EAX, 0x2403}}, {}, F, F | FlagPF},
      {"D5 0A: AAD joins 6 and 3 into 63", {0xD5, 0x0A}, {{EAX, 0x0603}}, {}, At(2), {{EAX, 0x003F}}, {}, AllStatus,
       F | FlagPF},
      {"D5 0A: AAD of 0xFF09 carries out of AL", {0xD5, 0x0A}, {{EAX, 0xFF09}}, {}, At(2), {{EAX, 0x00FF}}, {}, F,
       F | FlagCF | FlagPF | FlagAF | FlagSF | FlagOF},
      {"D5 00: AAD 0 clears AH", {0xD5, 0x00}, {{EAX, 0xABCD1234}}, {}, At(2), {{EAX, 0xABCD0034}}, {}, AllStatus, F},
  });
  // clang-format on
}

}  // namespace
