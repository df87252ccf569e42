// x87 instructions through the decoder: the escape number, the ModRM byte
// and the linear address reach FpuEscape, and EIP ends past the operand.
#include <cmath>
#include <limits>

#include "tests/fpu/fpu_step_fixture.h"

namespace {

TEST_F(FpuStep, FldQwordAtADisplacement) {
  Put64(Bits(2.75), 8);
  Step(Cat({0xDD, 0x05}, Le32(At(8))));  // FLD qword [disp32]
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 2.75);
}

TEST_F(FpuStep, FldDwordBasePlusDisplacementWithAndWithoutOperandSize) {
  Put32(Bits32(0.1f));
  cpu.Gpr[EBP] = At(0) - 8;
  Step({0xD9, 0x45, 0x08});  // FLD dword [ebp+8]
  EXPECT_EQ(St(0), static_cast<double>(0.1f));
  // The 0x66 prefix changes nothing for an escape.
  Step({0x66, 0xD9, 0x45, 0x08});
  EXPECT_EQ(fpu().top, 6);
  EXPECT_EQ(St(0), static_cast<double>(0.1f));
}

TEST_F(FpuStep, FstpThroughSib) {
  cpu.Gpr[ESP] = At(16);
  Push(-1.5);
  Step({0xDD, 0x1C, 0x24});  // FSTP qword [esp]
  EXPECT_EQ(Get64(16), Bits(-1.5));
  EXPECT_EQ(fpu().top, 0);
}

TEST_F(FpuStep, FaddWithScaledIndex) {
  Put64(Bits(0.5), 12);
  cpu.Gpr[ESI] = At(0);
  cpu.Gpr[ECX] = 2;
  Push(1.0);
  Step({0xDC, 0x44, 0x8E, 0x04});  // FADD qword [esi+ecx*4+4]
  EXPECT_EQ(St(0), 1.5);
}

TEST_F(FpuStep, FsSegmentBaseIsPartOfTheAddress) {
  ASSERT_NE(cpu.FsBlock, nullptr);
  const uint32_t fs = GuestAddress(cpu.FsBlock);
  MemWrite32(fs + 0x10, 0);
  MemWrite32(fs + 0x14, 0x40240000);                 // 10.0
  Step({0x64, 0xDD, 0x05, 0x10, 0x00, 0x00, 0x00});  // FLD qword fs:[0x10]
  EXPECT_EQ(St(0), 10.0);
}

TEST_F(FpuStep, FldTbyte) {
  PutBytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40});  // 3.0
  Step(Cat({0xDB, 0x2D}, Le32(At())));                // FLD tbyte [disp32]
  EXPECT_EQ(St(0), 3.0);
}

TEST_F(FpuStep, RegisterFormsAndFnstswAx) {
  Push(2.0);
  Push(3.0);
  Step({0xD8, 0xC1});  // FADD ST0, ST1
  EXPECT_EQ(St(0), 5.0);
  cpu.Gpr[EAX] = 0xFFFF0000;
  Step({0xDF, 0xE0});  // FNSTSW AX
  EXPECT_EQ(cpu.Gpr[EAX], 0xFFFF3000u);
}

TEST_F(FpuStep, FinitIsWaitThenFninit) {
  Push(1.0);
  Step({0x9B, 0xDB, 0xE3}, 2);
  EXPECT_EQ(fpu().top, 0);
  EXPECT_EQ(fpu().tags[7], TagEmpty);
}

// The comparison compilers emit for doubles: FUCOMPP, FNSTSW AX, SAHF;
// C0, C2 and C3 land in CF, PF and ZF.
TEST_F(FpuStep, FucomppFnstswSahfSetsTheIntegerFlags) {
  struct Case {
    const char* what;
    double st0;
    double st1;
    uint32_t flags;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // clang-format off
  const Case cases[] = {
      {"greater", 3.0, 2.0, 0},
      {"less", 1.0, 2.0, FlagCF},
      {"equal", 2.0, 2.0, FlagZF},
      {"NaN is unordered", nan, 2.0, FlagCF | FlagZF | FlagPF},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(c.st1);
    Push(c.st0);
    Step({0xDA, 0xE9, 0xDF, 0xE0, 0x9E}, 3);
    EXPECT_EQ(cpu.Eflags & (FlagCF | FlagZF | FlagPF), c.flags);
    EXPECT_EQ(fpu().top, 0);
  }
}

}  // namespace
