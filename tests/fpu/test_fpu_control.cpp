// Control and status words, FNCLEX and FNINIT, and every encoding that
// does nothing.
#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuControl = FpuTest;

TEST_F(FpuControl, AfterInitStatusIsZeroAndControlIs037F) {
  Memory(0xDD, 7, 0);  // FNSTSW m16
  Memory(0xD9, 7, 2);  // FNSTCW m16
  EXPECT_EQ(Bytes(4), (std::vector<uint8_t>{0x00, 0x00, 0x7F, 0x03}));
  EXPECT_EQ(buffer[4], 0xA5);  // 16-bit stores only
}

TEST_F(FpuControl, StatusWordShowsTheTop) {
  Push(1.0);
  Memory(0xDD, 7);
  EXPECT_EQ(MemRead16(At()), 0x3800u);
  Push(2.0);
  Memory(0xDD, 7);
  EXPECT_EQ(MemRead16(At()), 0x3000u);
}

TEST_F(FpuControl, FldcwKeepsAllSixteenBitsAndTakesTheRoundingField) {
  struct Case {
    uint32_t value;
    int32_t rounding;
  };
  const Case cases[] = {{0x0C7F, 3}, {0xFFFF, 3}, {0x037F, 0}, {0x077F, 1}, {0x0B7F, 2}, {0xF27F, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Put32(0xFFFF0000 | c.value);  // the word after the operand is not read
    Memory(0xD9, 5);
    EXPECT_EQ(fpu().controlWord, c.value);
    EXPECT_EQ(fpu().roundingControl, c.rounding);
    Memory(0xD9, 7, 8);
    EXPECT_EQ(MemRead16(At(8)), c.value);
  }
}

TEST_F(FpuControl, FnstswAxChangesOnlyAx) {
  cpu.Gpr[EAX] = 0x12345678;
  cpu.Gpr[EDX] = 0x9ABCDEF0;
  Push(1.0);
  Push(2.0);
  Register(0xD8, 0xD1);  // FCOM ST1: 2 > 1, all clear
  fpu().statusWord |= FpuC3 | FpuC1;
  Register(0xDF, 0xE0);
  EXPECT_EQ(cpu.Gpr[EAX], 0x12347200u);  // C3, TOP 6, C1
  EXPECT_EQ(cpu.Gpr[EDX], 0x9ABCDEF0u);
}

TEST_F(FpuControl, FnclexKeepsConditionCodesAndTop) {
  Push(1.0);
  fpu().statusWord = 0xFFFF;  // as if exception flags and busy had been set
  Register(0xDB, 0xE2);
  EXPECT_EQ(fpu().statusWord, 0x7F00u);
  EXPECT_EQ(fpu().top, 7);
  Memory(0xDD, 7);
  EXPECT_EQ(MemRead16(At()), (0x7F00u & ~FpuTopMask) | 0x3800u);
}

TEST_F(FpuControl, FninitResetsButKeepsRegisterContents) {
  Push(4.5);
  Put16(0x0C7F);
  Memory(0xD9, 5);
  fpu().statusWord = FpuC3 | FpuC0;
  Register(0xDB, 0xE3);
  EXPECT_EQ(fpu().controlWord, 0x037Fu);
  EXPECT_EQ(fpu().roundingControl, 0);
  EXPECT_EQ(fpu().statusWord, 0u);
  EXPECT_EQ(fpu().top, 0);
  EXPECT_EQ(fpu().tags[7], TagEmpty);
  EXPECT_EQ(fpu().regs[7], 4.5);
}

// A state where any change shows: four values, mixed tags, odd control
// and status words, EAX set.
void Scramble(CpuState& cpu) {
  FpuState& fpu = cpu.Fpu;
  for (int i = 0; i < 9; ++i) fpu.regs[i] = 1.5 + i;
  FpuPush(fpu, -2.0);
  FpuPush(fpu, 7.25);
  FpuPush(fpu, 0.0);
  FpuPush(fpu, 3.0);
  fpu.tags[fpu.top] = TagEmpty;
  fpu.controlWord = 0x0B7F;
  fpu.roundingControl = 2;
  fpu.statusWord = FpuC2 | FpuC1;
  cpu.Gpr[EAX] = 0xCAFEBABE;
}

struct Nothing {
  uint32_t opcode;
  int32_t reg;     // memory form /reg, or -1 for the register forms
  uint32_t first;  // register forms: ModRM range
  uint32_t last;
};

// Every encoding the opcode maps leave without effect.
// clang-format off
constexpr Nothing NothingForms[] = {
    {0xD9, 1, 0, 0},           // D9 /1
    {0xDB, 1, 0, 0},           // DB /1
    {0xDB, 4, 0, 0},           // DB /4
    {0xDB, 6, 0, 0},           // DB /6
    {0xDD, 1, 0, 0},           // DD /1
    {0xDD, 5, 0, 0},           // DD /5
    {0xDF, 1, 0, 0},           // DF /1
    {0xD9, -1, 0xD0, 0xD7},    // FNOP and its row
    {0xD9, -1, 0xE2, 0xE3},    // -
    {0xD9, -1, 0xE6, 0xE7},    // -
    {0xD9, -1, 0xEF, 0xEF},    // -
    {0xDA, -1, 0xC0, 0xE8},    // FCMOVcc
    {0xDA, -1, 0xEA, 0xFF},    // -
    {0xDB, -1, 0xC0, 0xDF},    // FCMOVNcc
    {0xDB, -1, 0xE0, 0xE1},    // FENI FDISI
    {0xDB, -1, 0xE4, 0xFF},    // FSETPM, the illegal E6 E7, FUCOMI, FCOMI
    {0xDD, -1, 0xF0, 0xFF},    // -
    {0xDF, -1, 0xE1, 0xFF},    // FUCOMIP FCOMIP
};
// clang-format on

TEST_F(FpuControl, EncodingsWithoutEffectChangeNothing) {
  for (const Nothing& form : NothingForms) {
    for (uint32_t modrm = form.first; modrm <= form.last; ++modrm) {
      Scramble(cpu);
      const FpuState before = fpu();
      uint32_t gpr[8];
      std::memcpy(gpr, cpu.Gpr, sizeof gpr);
      if (form.reg >= 0) {
        // Every mod and rm of the row, at an address that faults if used.
        for (uint32_t mod = 0; mod < 3; ++mod)
          for (uint32_t rm = 0; rm < 8; ++rm)
            FpuEscape(cpu.Fpu, form.opcode - 0xD8, (mod << 6) | (static_cast<uint32_t>(form.reg) << 3) | rm,
                      UnmappedAddress);
      } else {
        Register(form.opcode, modrm);
      }
      SCOPED_TRACE(testing::Message() << std::hex << form.opcode << " " << (form.reg >= 0 ? form.reg : modrm));
      ExpectSameFpu(before, fpu());
      EXPECT_EQ(std::memcmp(gpr, cpu.Gpr, sizeof gpr), 0);
    }
  }
}

// FDECSTP and FINCSTP turn TOP, leave tags and values, and clear C1; the
// status words are the processor's for the same steps.
TEST_F(FpuControl, FdecstpAndFincstpTurnTop) {
  Push(1.0);  // TOP 7
  fpu().statusWord |= FpuC1;
  Register(0xD9, 0xF6);  // FDECSTP
  Register(0xDF, 0xE0);
  EXPECT_EQ(cpu.Gpr[EAX] & 0xFFFF, 0x3000u);
  EXPECT_EQ(StTag(0), TagEmpty);
  EXPECT_EQ(St(1), 1.0);
  EXPECT_EQ(StTag(1), TagValid);
  Register(0xD9, 0xF7);  // FINCSTP, twice: from 6 round to 0
  Register(0xD9, 0xF7);
  Register(0xDF, 0xE0);
  EXPECT_EQ(cpu.Gpr[EAX] & 0xFFFF, 0x0000u);
  EXPECT_EQ(fpu().tags[7], TagValid) << "FINCSTP frees nothing";
}

}  // namespace
