// The two-operand ALU group, INC, DEC, NEG and NOT through one step each:
// results at every width, the flags derived from the record, and what each
// leaves alone (the stores of CMP and TEST, CF under INC and DEC, AF under
// the logic ops, every flag under NOT).
#include "tests/cpu/test_step_fixture.h"

namespace {

// Expected flags are written as F plus exactly the status flags that must be set, so a row that
// ends in plain F wants all six clear.
constexpr uint32_t F = InitialEflags;
// As a starting state it shows that an instruction really clears the flags it should, which a
// start from F would not reveal.
constexpr uint32_t AllStatus = F | StatusFlags;

// Cat places these four bytes after the opcode and ModRM byte and before an immediate. 80 3D, the
// address and 80 make 7 bytes, which is why that row ends at At(7).
const std::vector<uint8_t> DataAt = Le32(Data);  // a disp32 naming the data

using AluTest = StepFixture;

// A row gives the code bytes, registers and memory before, the address after the step, registers
// and memory after, then flags before and after. In the first row 0x01 + 0xFF = 0x100: AL becomes
// 0 with CF and ZF, the low nibbles give AF, the zero byte gives PF, and the upper bytes 0xAABBCC
// stay. The 83 form sign-extends its byte, so adding 0xFF to EAX = 0 gives 0xFFFFFFFF without a
// carry.
TEST_F(AluTest, AddCarriesOutOfTheWidth) {
  // clang-format off
  RunAll({
      {"04 FF: ADD AL,0xFF with AL = 1 wraps to 0 and carries", {0x04, 0xFF}, {{EAX, 0xAABBCC01}}, {}, At(2),
       {{EAX, 0xAABBCC00}}, {}, F, F | FlagCF | FlagPF | FlagAF | FlagZF},
      {"04 01: ADD AL,1 with AL = 0x7F overflows into the sign", {0x04, 0x01}, {{EAX, 0x7F}}, {}, At(2),
       {{EAX, 0x80}}, {}, F, F | FlagAF | FlagSF | FlagOF},
      // B arrives as 0xFFFFFFFF; the 16-bit flags still see the carry out of bit 15.
      {"66 83 C0 FF: ADD AX,-1 with AX = 5 gives 4 and CF", {0x66, 0x83, 0xC0, 0xFF}, {{EAX, 0x12340005}}, {}, At(4),
       {{EAX, 0x12340004}}, {}, F, F | FlagCF | FlagAF},
      {"83 C0 FF: ADD EAX,-1 with EAX = 0: no carry", {0x83, 0xC0, 0xFF}, {}, {}, At(3), {{EAX, 0xFFFFFFFF}}, {}, F,
       F | FlagPF | FlagSF},
      {"01 D8: ADD EAX,EBX carries out of bit 31", {0x01, 0xD8}, {{EAX, 0x80000000}, {EBX, 0x80000001}}, {}, At(2),
       {{EAX, 0x00000001}}, {}, F, F | FlagCF | FlagOF},
      {"00 E0: ADD AL,AH reads the high byte register", {0x00, 0xE0}, {{EAX, 0x00000302}}, {}, At(2),
       {{EAX, 0x00000305}}, {}, F, F | FlagPF},
      {"00 05 disp32: ADD [Data],AL writes only the byte", Cat({{0x00, 0x05}, DataAt}), {{EAX, 0x10}},
       {{Data, {0xF0, 0x77}}}, At(6), {}, {{Data, {0x00, 0x77}}}, F, F | FlagCF | FlagPF | FlagZF},
      {"66 05 imm16: ADD AX,0x8000 keeps the upper half of EAX", {0x66, 0x05, 0x00, 0x80},
       {{EAX, 0xFFFF8000}}, {}, At(4), {{EAX, 0xFFFF0000}}, {}, F, F | FlagCF | FlagPF | FlagZF | FlagOF},
  });
  // clang-format on
}

// The hard case is a result equal to the operand. 0x10 + 0xFF + 1 = 0x110 leaves AL at 0x10 and
// yet carries, and 0x10 - 0xFF - 1 also comes back to 0x10 with a borrow. Comparing result and
// operand alone cannot tell these from adding or subtracting nothing, so the flags must take the
// carry in into account.
TEST_F(AluTest, AdcAndSbbTakeTheCarryIn) {
  // Starting state for the rows with a carry in. The second row runs the same ADC from plain F and
  // gets 0x0F, so the difference comes from CF alone.
  const uint32_t cf = F | FlagCF;
  // clang-format off
  RunAll({
      {"14 FF: ADC AL,0xFF with AL = 0x10 and CF: result equals the operand, still a carry", {0x14, 0xFF},
       {{EAX, 0x10}}, {}, At(2), {}, {}, cf, F | FlagCF | FlagAF},
      {"14 FF: ADC AL,0xFF with AL = 0x10 without CF", {0x14, 0xFF}, {{EAX, 0x10}}, {}, At(2), {{EAX, 0x0F}}, {}, F,
       F | FlagCF | FlagPF},
      {"11 D8: ADC EAX,EBX with 0xFFFFFFFF + 0 + CF wraps to 0", {0x11, 0xD8}, {{EAX, 0xFFFFFFFF}}, {}, At(2),
       {{EAX, 0}}, {}, cf, F | FlagCF | FlagPF | FlagAF | FlagZF},
      {"1C FF: SBB AL,0xFF with AL = 0x10 and CF: a borrow although the result equals the operand", {0x1C, 0xFF},
       {{EAX, 0x10}}, {}, At(2), {}, {}, cf, F | FlagCF | FlagAF},
      {"1C 00: SBB AL,0 with AL = 0 and CF borrows", {0x1C, 0x00}, {}, {}, At(2), {{EAX, 0xFF}}, {}, cf,
       F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"66 19 D8: SBB AX,BX without CF", {0x66, 0x19, 0xD8}, {{EAX, 0x00018000}, {EBX, 0x0001}}, {}, At(3),
       {{EAX, 0x00017FFF}}, {}, F, F | FlagPF | FlagAF | FlagOF},
  });
  // clang-format on
}

// Borrow and signed overflow are separate: 0x80 - 1 overflows without a borrow, while comparing
// 0x7F with 0x80 gives 0xFF with both. SUB EAX,EAX starts with all status flags set, so CF, AF, SF
// and OF must be cleared. The CMP rows leave the lists after the step empty, as neither register
// nor memory may change; with EAX = 0xFF42 only AL is compared, so it equals 0x42.
TEST_F(AluTest, SubtractAndCompare) {
  // clang-format off
  RunAll({
      {"2D 01 00 00 00: SUB EAX,1 from 0 borrows", Cat({{0x2D}, Le32(1)}), {}, {}, At(5), {{EAX, 0xFFFFFFFF}}, {}, F,
       F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"2C 01: SUB AL,1 with AL = 0x80 overflows", {0x2C, 0x01}, {{EAX, 0x80}}, {}, At(2), {{EAX, 0x7F}}, {}, F,
       F | FlagAF | FlagOF},
      {"29 C0: SUB EAX,EAX gives 0", {0x29, 0xC0}, {{EAX, 0x12345678}}, {}, At(2), {{EAX, 0}}, {}, AllStatus,
       F | FlagPF | FlagZF},
      // CMP computes like SUB but stores nothing.
      {"39 D8: CMP EAX,EBX with 3 and 5", {0x39, 0xD8}, {{EAX, 3}, {EBX, 5}}, {}, At(2), {}, {}, F,
       F | FlagCF | FlagAF | FlagSF},
      {"3C 42: CMP AL,0x42 equal", {0x3C, 0x42}, {{EAX, 0xFF42}}, {}, At(2), {}, {}, F, F | FlagPF | FlagZF},
      {"80 3D disp32 80: CMP byte [Data],0x80 leaves the memory", Cat({{0x80, 0x3D}, DataAt, {0x80}}), {},
       {{Data, {0x7F}}}, At(7), {}, {}, F, F | FlagCF | FlagPF | FlagSF | FlagOF},
      {"66 3B 05 disp32: CMP AX,[Data]", Cat({{0x66, 0x3B, 0x05}, DataAt}), {{EAX, 0x0001}}, {{Data, {0x02, 0x00}}},
       At(7), {}, {}, F, F | FlagCF | FlagPF | FlagAF | FlagSF},
  });
  // clang-format on
}

// PF follows the low byte even when the rest of the result is not zero: TEST of 0x80000000 expects
// PF and SF but not ZF. SF follows the operand width, so OR AL,1 with AH = 0xFF leaves it clear.
TEST_F(AluTest, LogicOpsClearCarryAndOverflowAndKeepAux) {
  // CF and OF start set and must go, while AF starts set and must stay. The second AND row starts
  // without AF, so an AF that was simply forced on would fail there.
  const uint32_t before = F | FlagCF | FlagAF | FlagOF;
  // clang-format off
  RunAll({
      {"09 D8: OR EAX,EBX", {0x09, 0xD8}, {{EAX, 0x80000000}, {EBX, 0x00000001}}, {}, At(2), {{EAX, 0x80000001}}, {},
       before, F | FlagAF | FlagSF},
      {"21 D8: AND EAX,EBX to 0", {0x21, 0xD8}, {{EAX, 0xF0F0F0F0}, {EBX, 0x0F0F0F0F}}, {}, At(2), {{EAX, 0}}, {},
       before, F | FlagPF | FlagAF | FlagZF},
      {"21 D8: AND without AF keeps AF clear", {0x21, 0xD8}, {{EAX, 0xF0F0F0F0}, {EBX, 0x0F0F0F0F}}, {}, At(2),
       {{EAX, 0}}, {}, F | FlagCF, F | FlagPF | FlagZF},
      {"34 FF: XOR AL,0xFF", {0x34, 0xFF}, {{EAX, 0x1234560F}}, {}, At(2), {{EAX, 0x123456F0}}, {}, before,
       F | FlagPF | FlagAF | FlagSF},
      {"0C 01: OR AL,1 with AH set", {0x0C, 0x01}, {{EAX, 0xFF00}}, {}, At(2), {{EAX, 0xFF01}}, {}, F, F},
      {"66 25 imm16: AND AX,0x00FF keeps the upper half", {0x66, 0x25, 0xFF, 0x00}, {{EAX, 0xABCD1234}}, {}, At(4),
       {{EAX, 0xABCD0034}}, {}, F, F},
      // TEST computes like AND but stores nothing.
      {"85 C0: TEST EAX,EAX with the sign bit", {0x85, 0xC0}, {{EAX, 0x80000000}}, {}, At(2), {}, {}, before,
       F | FlagPF | FlagAF | FlagSF},
      {"A8 01: TEST AL,1", {0xA8, 0x01}, {{EAX, 0xFE}}, {}, At(2), {}, {}, F, F | FlagPF | FlagZF},
      {"F6 05 disp32 80: TEST byte [Data],0x80", Cat({{0xF6, 0x05}, DataAt, {0x80}}), {}, {{Data, {0x80}}}, At(7),
       {}, {}, F, F | FlagSF},
      {"F6 0D disp32 80: F6 /1 is TEST again", Cat({{0xF6, 0x0D}, DataAt, {0x80}}), {}, {{Data, {0x80}}}, At(7), {},
       {}, F, F | FlagSF},
  });
  // clang-format on
}

// An increment of 0xFFFFFFFF wraps to 0 with ZF and AF but leaves CF clear, where ADD would set
// it. The memory rows check the store width: DEC on a byte turns 0x00 into 0xFF and leaves the
// neighbouring 0x55, while INC on a dword carries 0x0000FFFF over into the third byte.
TEST_F(AluTest, IncAndDecKeepTheCarry) {
  // Rows start both with and without CF, so an implementation that always sets or always clears it
  // fails one of them.
  const uint32_t cf = F | FlagCF;
  // clang-format off
  RunAll({
      {"40: INC EAX with CF set leaves CF set", {0x40}, {{EAX, 0x7FFFFFFF}}, {}, At(1), {{EAX, 0x80000000}}, {}, cf,
       F | FlagCF | FlagPF | FlagAF | FlagSF | FlagOF},
      {"40: INC EAX of 0xFFFFFFFF does not carry", {0x40}, {{EAX, 0xFFFFFFFF}}, {}, At(1), {{EAX, 0}}, {}, F,
       F | FlagPF | FlagAF | FlagZF},
      {"48: DEC EAX with CF clear leaves CF clear", {0x48}, {{EAX, 0x80000000}}, {}, At(1), {{EAX, 0x7FFFFFFF}}, {},
       F, F | FlagPF | FlagAF | FlagOF},
      {"48: DEC EAX to 0 with CF set", {0x48}, {{EAX, 1}}, {}, At(1), {{EAX, 0}}, {}, cf,
       F | FlagCF | FlagPF | FlagZF},
      {"66 40: INC AX wraps within 16 bits", {0x66, 0x40}, {{EAX, 0x1234FFFF}}, {}, At(2), {{EAX, 0x12340000}}, {}, cf,
       F | FlagCF | FlagPF | FlagAF | FlagZF},
      {"66 4B: DEC BX", {0x66, 0x4B}, {{EBX, 0x00018000}}, {}, At(2), {{EBX, 0x00017FFF}}, {}, F,
       F | FlagPF | FlagAF | FlagOF},
      {"FE C4: INC AH", {0xFE, 0xC4}, {{EAX, 0x7F00}}, {}, At(2), {{EAX, 0x8000}}, {}, F,
       F | FlagAF | FlagSF | FlagOF},
      {"FE 0D disp32: DEC byte [Data]", Cat({{0xFE, 0x0D}, DataAt}), {}, {{Data, {0x00, 0x55}}}, At(6), {},
       {{Data, {0xFF, 0x55}}}, cf, F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"FF 05 disp32: INC dword [Data]", Cat({{0xFF, 0x05}, DataAt}), {}, {{Data, {0xFF, 0xFF, 0x00, 0x00}}}, At(6),
       {}, {{Data, {0x00, 0x00, 0x01, 0x00}}}, F, F | FlagPF | FlagAF},
  });
  // clang-format on
}

// NEG behaves as 0 minus the operand, so only zero leaves CF clear. The most negative value is its
// own negation: 0x80 stays 0x80 with OF set, hence the empty lists after the step. For 0x10 the
// low nibble is 0, so nothing is borrowed there and AF stays clear although CF is set.
TEST_F(AluTest, NegSetsCarryUnlessZero) {
  // clang-format off
  RunAll({
      {"F6 D8: NEG AL of 0", {0xF6, 0xD8}, {{EAX, 0x1200}}, {}, At(2), {}, {}, AllStatus, F | FlagPF | FlagZF},
      {"F6 D8: NEG AL of 1", {0xF6, 0xD8}, {{EAX, 0x1201}}, {}, At(2), {{EAX, 0x12FF}}, {}, F,
       F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"F6 D8: NEG AL of 0x80 overflows", {0xF6, 0xD8}, {{EAX, 0x80}}, {}, At(2), {}, {}, F,
       F | FlagCF | FlagSF | FlagOF},
      {"F6 D8: NEG AL of 0x10: no aux borrow", {0xF6, 0xD8}, {{EAX, 0x10}}, {}, At(2), {{EAX, 0xF0}}, {}, F,
       F | FlagCF | FlagPF | FlagSF},
      {"66 F7 D8: NEG AX of 0x8000", {0x66, 0xF7, 0xD8}, {{EAX, 0xFFFF8000}}, {}, At(3), {}, {}, F,
       F | FlagCF | FlagPF | FlagSF | FlagOF},
      {"F7 D8: NEG EAX of 1", {0xF7, 0xD8}, {{EAX, 1}}, {}, At(2), {{EAX, 0xFFFFFFFF}}, {}, F,
       F | FlagCF | FlagPF | FlagAF | FlagSF},
      {"F7 1D disp32: NEG dword [Data]", Cat({{0xF7, 0x1D}, DataAt}), {}, {{Data, {0x00, 0x00, 0x00, 0x80}}}, At(6),
       {}, {}, F, F | FlagCF | FlagPF | FlagSF | FlagOF},
  });
  // clang-format on
}

// Flags before and after are the same in each row. Some rows start with all status flags set and
// others with none, so both a wrongly cleared and a wrongly set flag would show. In the memory row
// 0x33 lies just past the word and must survive.
TEST_F(AluTest, NotChangesNoFlag) {
  // clang-format off
  RunAll({
      {"F6 D0: NOT AL", {0xF6, 0xD0}, {{EAX, 0x12345678}}, {}, At(2), {{EAX, 0x12345687}}, {}, AllStatus, AllStatus},
      {"F6 D4: NOT AH", {0xF6, 0xD4}, {{EAX, 0x12345678}}, {}, At(2), {{EAX, 0x1234A978}}, {}, F, F},
      {"66 F7 D0: NOT AX", {0x66, 0xF7, 0xD0}, {{EAX, 0x12345678}}, {}, At(3), {{EAX, 0x1234A987}}, {}, F, F},
      {"F7 D0: NOT EAX", {0xF7, 0xD0}, {{EAX, 0x12345678}}, {}, At(2), {{EAX, 0xEDCBA987}}, {}, AllStatus, AllStatus},
      {"66 F7 15 disp32: NOT word [Data] writes two bytes", Cat({{0x66, 0xF7, 0x15}, DataAt}), {},
       {{Data, {0x0F, 0xF0, 0x33}}}, At(7), {}, {{Data, {0xF0, 0x0F, 0x33}}}, F, F},
  });
  // clang-format on
}

}  // namespace
