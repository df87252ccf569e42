// Shifts, rotates and the double shifts through one step each: the 5-bit
// count mask, counts of 0 that change nothing, counts at and past the
// width, the rotate amounts modulo the width (or width + 1 through CF), and
// the flags each leaves alone.
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;
constexpr uint32_t AllStatus = F | StatusFlags;

const std::vector<uint8_t> DataAt = Le32(Data);

using ShiftTest = StepFixture;

TEST_F(ShiftTest, CountsAreMaskedToFiveBits) {
  // clang-format off
  RunAll({
      {"D3 E0: SHL EAX,CL with CL = 33 shifts by 1", {0xD3, 0xE0}, {{EAX, 0x80000001}, {ECX, 33}}, {}, At(2),
       {{EAX, 0x00000002}}, {}, F | FlagAF, F | FlagAF | FlagCF | FlagOF},
      {"D3 E0: SHL EAX,CL with CL = 32 changes nothing, flags included", {0xD3, 0xE0},
       {{EAX, 0x80000001}, {ECX, 32}}, {}, At(2), {}, {}, AllStatus, AllStatus},
      {"C1 E0 00: SHL EAX,0 changes no flag", {0xC1, 0xE0, 0x00}, {{EAX, 0x80000001}}, {}, At(3), {}, {}, F, F},
      {"C1 25 disp32 20: SHL dword [Data],32 leaves the memory", Cat({{0xC1, 0x25}, DataAt, {0x20}}), {},
       {{Data, {0x01, 0x02, 0x03, 0x04}}}, At(7), {}, {}, AllStatus, AllStatus},
      {"D2 E8: SHR AL,CL uses only CL", {0xD2, 0xE8}, {{EAX, 0x80}, {ECX, 0xFFFFFF07}}, {}, At(2), {{EAX, 0x01}}, {},
       F, F | FlagOF},
  });
  // clang-format on
}

TEST_F(ShiftTest, ShiftsByOne) {
  // clang-format off
  RunAll({
      {"D0 E0: SHL AL,1 of 0x81", {0xD0, 0xE0}, {{EAX, 0x81}}, {}, At(2), {{EAX, 0x02}}, {}, F, F | FlagCF | FlagOF},
      {"D0 E8: SHR AL,1 of 0x81", {0xD0, 0xE8}, {{EAX, 0x81}}, {}, At(2), {{EAX, 0x40}}, {}, F, F | FlagCF | FlagOF},
      {"D0 F8: SAR AL,1 of 0x81", {0xD0, 0xF8}, {{EAX, 0x81}}, {}, At(2), {{EAX, 0xC0}}, {}, F,
       F | FlagCF | FlagPF | FlagSF},
      {"D0 F0: SHL AL,1 through group member 6", {0xD0, 0xF0}, {{EAX, 0x40}}, {}, At(2), {{EAX, 0x80}}, {}, F,
       F | FlagSF | FlagOF},
      {"D0 25 disp32: SHL byte [Data],1", Cat({{0xD0, 0x25}, DataAt}), {}, {{Data, {0xC0, 0x11}}}, At(6), {},
       {{Data, {0x80, 0x11}}}, F, F | FlagCF | FlagSF},
      {"66 D1 E8: SHR AX,1 keeps the upper half of EAX", {0x66, 0xD1, 0xE8}, {{EAX, 0xFFFF0001}}, {}, At(3),
       {{EAX, 0xFFFF0000}}, {}, F, F | FlagCF | FlagPF | FlagZF},
  });
  // clang-format on
}

TEST_F(ShiftTest, CountsAtAndPastTheWidth) {
  // clang-format off
  RunAll({
      {"D2 E0: SHL AL,CL with CL = 8: CF is the last bit out", {0xD2, 0xE0}, {{EAX, 0x01}, {ECX, 8}}, {}, At(2),
       {{EAX, 0x00}}, {}, F, F | FlagCF | FlagPF | FlagZF},
      {"D2 E0: SHL AL,CL with CL = 9: nothing left to carry", {0xD2, 0xE0}, {{EAX, 0xFF}, {ECX, 9}}, {}, At(2),
       {{EAX, 0x00}}, {}, F | FlagCF, F | FlagPF | FlagZF | FlagOF},
      {"66 D3 E8: SHR AX,CL with CL = 16", {0x66, 0xD3, 0xE8}, {{EAX, 0x12348000}, {ECX, 16}}, {}, At(3),
       {{EAX, 0x12340000}}, {}, F, F | FlagCF | FlagPF | FlagZF | FlagOF},
      {"66 D3 E8: SHR AX,CL with CL = 17", {0x66, 0xD3, 0xE8}, {{EAX, 0x1234FFFF}, {ECX, 17}}, {}, At(3),
       {{EAX, 0x12340000}}, {}, F | FlagCF, F | FlagPF | FlagZF | FlagOF},
      {"C1 E0 1F: SHL EAX,31", {0xC1, 0xE0, 0x1F}, {{EAX, 3}}, {}, At(3), {{EAX, 0x80000000}}, {}, F,
       F | FlagCF | FlagPF | FlagSF | FlagOF},
      {"C1 E8 1F: SHR EAX,31", {0xC1, 0xE8, 0x1F}, {{EAX, 0xC0000000}}, {}, At(3), {{EAX, 1}}, {}, F,
       F | FlagCF | FlagOF},
      // SAR stops at the width: every bit is the sign, and so is CF.
      {"C0 F8 14: SAR AL,20 of 0x80 gives 0xFF", {0xC0, 0xF8, 0x14}, {{EAX, 0x80}}, {}, At(3), {{EAX, 0xFF}}, {}, F,
       F | FlagCF | FlagPF | FlagSF},
      {"C0 F8 14: SAR AL,20 of 0x7F gives 0", {0xC0, 0xF8, 0x14}, {{EAX, 0x7F}}, {}, At(3), {{EAX, 0x00}}, {}, F,
       F | FlagPF | FlagZF},
      {"66 C1 FB 1F: SAR BX,31 of 0x8000", {0x66, 0xC1, 0xFB, 0x1F}, {{EBX, 0x00008000}}, {}, At(4),
       {{EBX, 0x0000FFFF}}, {}, F, F | FlagCF | FlagPF | FlagSF},
      {"C1 FB 1F: SAR EBX,31", {0xC1, 0xFB, 0x1F}, {{EBX, 0x80000000}}, {}, At(3), {{EBX, 0xFFFFFFFF}}, {}, F,
       F | FlagPF | FlagSF},
  });
  // clang-format on
}

TEST_F(ShiftTest, RotatesKeepZeroSignAuxAndParity) {
  const uint32_t kept = F | FlagZF | FlagSF | FlagAF | FlagPF;
  // clang-format off
  RunAll({
      {"C1 C0 04: ROL EAX,4", {0xC1, 0xC0, 0x04}, {{EAX, 0x12345678}}, {}, At(3), {{EAX, 0x23456781}}, {}, kept,
       kept | FlagCF},
      {"C1 C8 04: ROR EAX,4", {0xC1, 0xC8, 0x04}, {{EAX, 0x12345678}}, {}, At(3), {{EAX, 0x81234567}}, {}, kept,
       kept | FlagCF | FlagOF},
      {"D0 C8: ROR AL,1 of 1", {0xD0, 0xC8}, {{EAX, 0x01}}, {}, At(2), {{EAX, 0x80}}, {}, F, F | FlagCF | FlagOF},
      {"D0 C4: ROL AH,1 of 0x80", {0xD0, 0xC4}, {{EAX, 0x8000}}, {}, At(2), {{EAX, 0x0100}}, {}, F,
       F | FlagCF | FlagOF},
      // A rotate by a multiple of the width leaves the operand but still sets CF.
      {"C0 C0 08: ROL AL,8 sets CF from bit 0", {0xC0, 0xC0, 0x08}, {{EAX, 0x81}}, {}, At(3), {}, {},
       F | FlagZF | FlagOF, F | FlagZF | FlagCF},
      {"C0 C8 08: ROR AL,8 sets CF from bit 7", {0xC0, 0xC8, 0x08}, {{EAX, 0x80}}, {}, At(3), {}, {}, F,
       F | FlagCF},
      {"66 D3 C0: ROL AX,CL with CL = 16", {0x66, 0xD3, 0xC0}, {{EAX, 0x8001}, {ECX, 16}}, {}, At(3), {}, {}, F,
       F | FlagCF},
      {"66 C1 C8 10: ROR AX,16 leaves AX and sets CF from bit 15", {0x66, 0xC1, 0xC8, 0x10}, {{EAX, 0x8001}}, {},
       At(4), {}, {}, F | FlagZF | FlagOF, F | FlagZF | FlagCF},
      {"66 C1 C8 10: ROR AX,16 clears CF for a clear bit 15", {0x66, 0xC1, 0xC8, 0x10}, {{EAX, 0x7FFF}}, {}, At(4),
       {}, {}, F | FlagCF, F},
      {"C0 C0 20: ROL AL,32 changes nothing", {0xC0, 0xC0, 0x20}, {{EAX, 0x81}}, {}, At(3), {}, {}, AllStatus,
       AllStatus},
      {"D3 C3: ROL EBX,CL with CL = 31", {0xD3, 0xC3}, {{EBX, 0x00000003}, {ECX, 31}}, {}, At(2),
       {{EBX, 0x80000001}}, {}, F, F | FlagCF | FlagOF},
      {"C1 05 disp32 08: ROL dword [Data],8", Cat({{0xC1, 0x05}, DataAt, {0x08}}), {},
       {{Data, {0x78, 0x56, 0x34, 0x12}}}, At(7), {}, {{Data, {0x12, 0x78, 0x56, 0x34}}}, F, F},
  });
  // clang-format on
}

TEST_F(ShiftTest, RotatesThroughCarry) {
  const uint32_t cf = F | FlagCF;
  // clang-format off
  RunAll({
      {"C0 D0 09: RCL AL,9 changes nothing", {0xC0, 0xD0, 0x09}, {{EAX, 0x81}}, {}, At(3), {}, {}, cf, cf},
      {"C0 D0 0A: RCL AL,10 rotates by 1", {0xC0, 0xD0, 0x0A}, {{EAX, 0x81}}, {}, At(3), {{EAX, 0x02}}, {}, F,
       F | FlagCF | FlagOF},
      {"D0 D0: RCL AL,1 takes CF into bit 0", {0xD0, 0xD0}, {{EAX, 0x01}}, {}, At(2), {{EAX, 0x03}}, {}, cf, F},
      {"C0 D0 08: RCL AL,8 of 0x01 with CF", {0xC0, 0xD0, 0x08}, {{EAX, 0x01}}, {}, At(3), {{EAX, 0x80}}, {}, cf,
       F | FlagCF | FlagOF},
      {"D0 D8: RCR AL,1 of 1 with CF", {0xD0, 0xD8}, {{EAX, 0x01}}, {}, At(2), {{EAX, 0x80}}, {}, cf,
       F | FlagCF | FlagOF},
      {"D1 D0: RCL EAX,1 of 0x80000000 with CF", {0xD1, 0xD0}, {{EAX, 0x80000000}}, {}, At(2), {{EAX, 1}}, {}, cf,
       F | FlagCF | FlagOF},
      {"D1 D8: RCR EAX,1 of 1 leaves ZF alone", {0xD1, 0xD8}, {{EAX, 1}}, {}, At(2), {{EAX, 0}}, {}, F, F | FlagCF},
      {"C1 D8 1F: RCR EAX,31 of 0x80000000 with CF", {0xC1, 0xD8, 0x1F}, {{EAX, 0x80000000}}, {}, At(3),
       {{EAX, 3}}, {}, cf, F | FlagOF},
      {"C1 D0 1F: RCL EAX,31 of 1 without CF", {0xC1, 0xD0, 0x1F}, {{EAX, 1}}, {}, At(3), {{EAX, 0x80000000}}, {}, F,
       F | FlagOF},
      {"66 C1 D0 11: RCL AX,17 changes nothing", {0x66, 0xC1, 0xD0, 0x11}, {{EAX, 0x8000}}, {}, At(4), {}, {}, F, F},
      {"66 D3 D0: RCL AX,CL with CL = 18 rotates by 1", {0x66, 0xD3, 0xD0}, {{EAX, 0x00018000}, {ECX, 18}}, {}, At(3),
       {{EAX, 0x00010001}}, {}, cf, F | FlagCF | FlagOF},
      {"66 C1 D8 10: RCR AX,16 of 0x0001 with CF", {0x66, 0xC1, 0xD8, 0x10}, {{EAX, 0x0001}}, {}, At(4),
       {{EAX, 0x0003}}, {}, cf, F},
  });
  // clang-format on
}

TEST_F(ShiftTest, DoubleShifts) {
  // clang-format off
  RunAll({
      // ModRM C3: the destination EBX (rm), the source EAX (reg).
      {"0F A4 C3 04: SHLD EBX,EAX,4", {0x0F, 0xA4, 0xC3, 0x04}, {{EAX, 0x9ABCDEF0}, {EBX, 0x12345678}}, {}, At(4),
       {{EBX, 0x23456789}}, {}, F | FlagAF, F | FlagAF | FlagCF},
      {"0F AC C3 08: SHRD EBX,EAX,8", {0x0F, 0xAC, 0xC3, 0x08}, {{EAX, 0x9ABCDEF0}, {EBX, 0x12345678}}, {}, At(4),
       {{EBX, 0xF0123456}}, {}, F, F | FlagPF | FlagSF | FlagOF},
      {"0F A5 C3: SHLD EBX,EAX,CL with CL = 32 changes nothing", {0x0F, 0xA5, 0xC3},
       {{EAX, 0x9ABCDEF0}, {EBX, 0x12345678}, {ECX, 32}}, {}, At(3), {}, {}, AllStatus, AllStatus},
      {"0F AD C3: SHRD EBX,EAX,CL with CL = 31", {0x0F, 0xAD, 0xC3},
       {{EAX, 0x00000001}, {EBX, 0x80000000}, {ECX, 31}}, {}, At(3), {{EBX, 0x00000003}}, {}, F, F | FlagPF | FlagOF},
      {"66 0F A4 C3 04: SHLD BX,AX,4", {0x66, 0x0F, 0xA4, 0xC3, 0x04}, {{EAX, 0x9ABC}, {EBX, 0xFFFF1234}}, {},
       At(5), {{EBX, 0xFFFF2349}}, {}, F, F | FlagCF},
      {"66 0F AC C3 04: SHRD BX,AX,4", {0x66, 0x0F, 0xAC, 0xC3, 0x04}, {{EAX, 0x9ABC}, {EBX, 0x1234}}, {}, At(5),
       {{EBX, 0xC123}}, {}, F, F | FlagSF | FlagOF},
      {"66 0F A4 C3 10: SHLD BX,AX,16 takes the source whole", {0x66, 0x0F, 0xA4, 0xC3, 0x10},
       {{EAX, 0x9ABC}, {EBX, 0x1235}}, {}, At(5), {{EBX, 0x9ABC}}, {}, F, F | FlagCF | FlagSF | FlagOF},
      // Past 16 the source comes round again.
      {"66 0F A4 C3 14: SHLD BX,AX,20", {0x66, 0x0F, 0xA4, 0xC3, 0x14}, {{EAX, 0x9ABC}, {EBX, 0x1234}}, {}, At(5),
       {{EBX, 0xABC9}}, {}, F, F | FlagCF | FlagPF | FlagSF | FlagOF},
      {"66 0F AC C3 14: SHRD BX,AX,20", {0x66, 0x0F, 0xAC, 0xC3, 0x14}, {{EAX, 0x9ABC}, {EBX, 0x1234}}, {}, At(5),
       {{EBX, 0xC9AB}}, {}, F, F | FlagCF | FlagSF | FlagOF},
      {"66 0F A5 05 disp32: SHLD word [Data],AX,CL with CL = 8", Cat({{0x66, 0x0F, 0xA5, 0x05}, DataAt}),
       {{EAX, 0xABCD}, {ECX, 8}}, {{Data, {0x34, 0x12, 0x77}}}, At(8), {}, {{Data, {0xAB, 0x34, 0x77}}}, F, F},
  });
  // clang-format on
}

}  // namespace
