// LOOP, LOOPE, LOOPNE, JCXZ/JECXZ, ENTER and LEAVE.
#include "tests/cpu/test_step_data_fixture.h"

namespace {

using LoopTest = DataStepFixture;
using FrameTest = DataStepFixture;

constexpr uint32_t Zf = InitialEflags | FlagZF;

TEST_F(LoopTest, CounterAndCondition) {
  // clang-format off
  CheckAll({
      {"E2 10 LOOP with ECX 2 counts down and jumps", {0xE2, 0x10}, {{ECX, 2}}, {}, At(0x12), {{ECX, 1}}},
      {"E2 10 LOOP with ECX 1 counts to 0 and falls through", {0xE2, 0x10}, {{ECX, 1}}, {}, At(2), {{ECX, 0}}},
      {"E2 10 LOOP with ECX 0 wraps to 0xFFFFFFFF and jumps", {0xE2, 0x10}, {{ECX, 0}}, {}, At(0x12),
       {{ECX, 0xFFFFFFFF}}},
      {"E2 FE LOOP back to itself", {0xE2, 0xFE}, {{ECX, 7}}, {}, At(0), {{ECX, 6}}},
      {"67 E2 10 LOOP decrements CX only: CX 0 becomes 0xFFFF and jumps", {0x67, 0xE2, 0x10}, {{ECX, 0x12340000}}, {},
       At(0x13), {{ECX, 0x1234FFFF}}},
      {"67 E2 10 LOOP with CX 1 stops although the upper half is not 0", {0x67, 0xE2, 0x10}, {{ECX, 0x00010001}}, {},
       At(3), {{ECX, 0x00010000}}},
      {"E1 10 LOOPE with ECX 1 and ZF set never jumps and leaves ECX 0", {0xE1, 0x10}, {{ECX, 1}}, {}, At(2),
       {{ECX, 0}}, {}, Zf, Zf},
      {"E1 10 LOOPE with ECX 1 and ZF clear", {0xE1, 0x10}, {{ECX, 1}}, {}, At(2), {{ECX, 0}}},
      {"E1 10 LOOPE with ECX 3 and ZF set jumps", {0xE1, 0x10}, {{ECX, 3}}, {}, At(0x12), {{ECX, 2}}, {}, Zf, Zf},
      {"E1 10 LOOPE with ECX 3 and ZF clear falls through", {0xE1, 0x10}, {{ECX, 3}}, {}, At(2), {{ECX, 2}}},
      {"E0 10 LOOPNE with ECX 3 and ZF clear jumps", {0xE0, 0x10}, {{ECX, 3}}, {}, At(0x12), {{ECX, 2}}},
      {"E0 10 LOOPNE with ECX 3 and ZF set falls through", {0xE0, 0x10}, {{ECX, 3}}, {}, At(2), {{ECX, 2}}, {}, Zf,
       Zf},
      {"E0 10 LOOPNE with ECX 1 and ZF clear stops at 0", {0xE0, 0x10}, {{ECX, 1}}, {}, At(2), {{ECX, 0}}},
      {"67 E1 10 LOOPE under 0x67 with CX 0 wraps CX and jumps on ZF", {0x67, 0xE1, 0x10}, {{ECX, 0xABCD0000}}, {},
       At(0x13), {{ECX, 0xABCDFFFF}}, {}, Zf, Zf},
      {"E3 10 JECXZ with ECX 0 jumps and leaves ECX", {0xE3, 0x10}, {{ECX, 0}}, {}, At(0x12)},
      {"E3 10 JECXZ with ECX 1 falls through and leaves ECX", {0xE3, 0x10}, {{ECX, 1}}, {}, At(2)},
      {"E3 10 JECXZ with only the upper half set falls through", {0xE3, 0x10}, {{ECX, 0x00010000}}, {}, At(2)},
      {"67 E3 10 JCXZ looks at CX alone", {0x67, 0xE3, 0x10}, {{ECX, 0x00010000}}, {}, At(0x13)},
  });
  // clang-format on
}

// Under 0x66 a taken branch cuts EIP to 16 bits; one not taken must keep
// the full address of the next instruction.
TEST_F(LoopTest, OperandSizePrefixTruncatesOnlyTakenBranches) {
  // clang-format off
  CheckAll({
      {"66 E2 10 LOOP taken", {0x66, 0xE2, 0x10}, {{ECX, 2}}, {}, At(0x13) & 0xFFFF, {{ECX, 1}}},
      {"66 E2 10 LOOP not taken", {0x66, 0xE2, 0x10}, {{ECX, 1}}, {}, At(3), {{ECX, 0}}},
      {"66 E1 10 LOOPE not taken for ZF clear", {0x66, 0xE1, 0x10}, {{ECX, 5}}, {}, At(3), {{ECX, 4}}},
      {"66 E0 10 LOOPNE not taken for ZF set", {0x66, 0xE0, 0x10}, {{ECX, 5}}, {}, At(3), {{ECX, 4}}, {}, Zf, Zf},
      {"66 E3 10 JCXZ taken", {0x66, 0xE3, 0x10}, {{ECX, 0}}, {}, At(0x13) & 0xFFFF},
      {"66 E3 10 JCXZ not taken", {0x66, 0xE3, 0x10}, {{ECX, 1}}, {}, At(3)},
  });
  // clang-format on
}

TEST_F(FrameTest, Enter) {
  const uint32_t oldFrame = StackTop - 0x100;
  // clang-format off
  CheckAll({
      {"C8 10 00 00 ENTER 16,0 pushes EBP and lowers ESP by 16 more", {0xC8, 0x10, 0x00, 0x00},
       {{EBP, 0x11223344}}, {}, At(4), {{ESP, StackTop - 0x14}, {EBP, StackTop - 4}},
       {{StackTop - 4, Le32(0x11223344)}}},
      {"C8 00 00 01 ENTER 0,1 pushes EBP, then the new frame pointer", {0xC8, 0x00, 0x00, 0x01},
       {{EBP, 0x11223344}}, {}, At(4), {{ESP, StackTop - 8}, {EBP, StackTop - 4}},
       {{StackTop - 8, Cat({Le32(StackTop - 4), Le32(0x11223344)})}}},
      {"C8 08 00 03 ENTER 8,3 copies two frame pointers of the old frame and pushes the new one",
       {0xC8, 0x08, 0x00, 0x03}, {{EBP, oldFrame}},
       {{oldFrame - 8, Cat({Le32(0xB1B2B3B4), Le32(0xA1A2A3A4)})}}, At(4),
       {{ESP, StackTop - 0x18}, {EBP, StackTop - 4}},
       {{StackTop - 0x10, Cat({Le32(StackTop - 4), Le32(0xB1B2B3B4), Le32(0xA1A2A3A4), Le32(oldFrame)})}}},
      {"C8 04 00 21 ENTER 4,33 takes the level modulo 32", {0xC8, 0x04, 0x00, 0x21}, {{EBP, 0x11223344}}, {},
       At(4), {{ESP, StackTop - 0xC}, {EBP, StackTop - 4}},
       {{StackTop - 8, Cat({Le32(StackTop - 4), Le32(0x11223344)})}}},
      {"C8 00 01 00 ENTER 256,0 takes the whole 16-bit size", {0xC8, 0x00, 0x01, 0x00}, {{EBP, 0x11223344}}, {},
       At(4), {{ESP, StackTop - 0x104}, {EBP, StackTop - 4}}, {{StackTop - 4, Le32(0x11223344)}}},
      // 16-bit frames on the 32-bit stack: slots of two bytes, addresses of
      // 32 bits, only BP replaced.
      {"66 C8 08 00 02 ENTER 8,2 (16-bit)", {0x66, 0xC8, 0x08, 0x00, 0x02}, {{EBP, oldFrame}},
       {{oldFrame - 2, Le16(0xC1C2)}}, At(5), {{ESP, StackTop - 0xE}, {EBP, StackTop - 2}},
       {{StackTop - 6, Cat({Le16(StackTop - 2), Le16(0xC1C2), Le16(oldFrame)})}}},
      {"66 C8 04 00 00 ENTER 4,0 (16-bit) keeps the upper half of EBP", {0x66, 0xC8, 0x04, 0x00, 0x00},
       {{EBP, 0xABCD1234}}, {}, At(5), {{ESP, StackTop - 6}, {EBP, 0xABCD0000 | ((StackTop - 2) & 0xFFFF)}},
       {{StackTop - 2, Le16(0x1234)}}},
  });
  // clang-format on
}

TEST_F(FrameTest, Leave) {
  const uint32_t frame = StackTop - 0x20;
  // clang-format off
  CheckAll({
      {"C9 LEAVE: ESP from EBP, then EBP popped", {0xC9}, {{ESP, StackTop - 0x80}, {EBP, frame}},
       {{frame, Le32(0xCAFEBABE)}}, At(1), {{ESP, frame + 4}, {EBP, 0xCAFEBABE}}},
      {"66 C9 LEAVE (16-bit) pops BP only", {0x66, 0xC9}, {{ESP, StackTop - 0x80}, {EBP, frame}},
       {{frame, Le32(0xCAFEBABE)}}, At(2), {{ESP, frame + 2}, {EBP, (frame & 0xFFFF0000) | 0xBABE}}},
  });
  // clang-format on
}

TEST_F(FrameTest, LeaveUndoesEnter) {
  const uint32_t oldFrame = StackTop - 0x100;
  Code({0xC8, 0x20, 0x00, 0x04, 0xC9});
  cpu.Gpr[EBP] = oldFrame;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[ESP], StackTop - 4 - 3 * 4 - 4 - 0x20);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(5));
  EXPECT_EQ(cpu.Gpr[ESP], StackTop);
  EXPECT_EQ(cpu.Gpr[EBP], oldFrame);
}

}  // namespace
