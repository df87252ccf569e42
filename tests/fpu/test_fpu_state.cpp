// The x87 register stack: initialisation, push, pop and the status image.
#include <gtest/gtest.h>

#include <cstdint>

#include "fpu/fpu_state.h"

namespace {

struct FpuFixture : testing::Test {
  FpuState fpu;
  void SetUp() override {
    for (double& r : fpu.regs) r = -1.0;
    for (int32_t& t : fpu.tags) t = TagValid;
    fpu.controlWord = 0xFFFF;
    fpu.roundingControl = 3;
    fpu.statusWord = 0xFFFF;
    fpu.top = 5;
    FpuInit(fpu);
  }
};

using FpuStack = FpuFixture;

TEST_F(FpuStack, InitGivesAnEmptyStackAndTheDefaultControlWord) {
  EXPECT_EQ(fpu.controlWord, 0x037Fu);
  EXPECT_EQ(fpu.roundingControl, 0);
  EXPECT_EQ(fpu.statusWord, 0u);
  EXPECT_EQ(fpu.top, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fpu.tags[i], TagEmpty) << i;
  EXPECT_EQ(fpu.tags[8], TagValid);
  EXPECT_EQ(FpuStatusImage(fpu), 0x0000u);
}

TEST_F(FpuStack, InitKeepsRegisterContents) {
  FpuPush(fpu, 2.5);  // lands in physical register 7
  FpuInit(fpu);
  EXPECT_EQ(fpu.regs[7], 2.5);
  EXPECT_EQ(fpu.tags[7], TagEmpty);
  EXPECT_EQ(fpu.regs[0], -1.0);
}

// Each push moves TOP down by one, wrapping from 0 to 7.
struct PushCase {
  int pushes;
  int32_t top;
  uint32_t image;
};
// clang-format off
constexpr PushCase PushCases[] = {
    {1, 7, 0x3800},
    {2, 6, 0x3000},
    {7, 1, 0x0800},
    {8, 0, 0x0000},
    {9, 7, 0x3800},
};
// clang-format on

TEST_F(FpuStack, PushesMoveTopDownAndTheImageShowsIt) {
  for (const PushCase& c : PushCases) {
    FpuInit(fpu);
    for (int i = 0; i < c.pushes; ++i) FpuPush(fpu, i + 1.0);
    EXPECT_EQ(fpu.top, c.top) << c.pushes << " pushes";
    EXPECT_EQ(FpuStatusImage(fpu), c.image) << c.pushes << " pushes";
    EXPECT_EQ(fpu.regs[c.top], double(c.pushes));
    EXPECT_EQ(fpu.tags[c.top], TagValid);
  }
}

TEST_F(FpuStack, ANinthPushOverwritesTheFirstWithoutAFault) {
  for (int i = 1; i <= 9; ++i) FpuPush(fpu, double(i));
  EXPECT_EQ(fpu.top, 7);
  EXPECT_EQ(fpu.regs[7], 9.0);
  EXPECT_EQ(fpu.regs[0], 8.0);
  EXPECT_EQ(FpuStatusImage(fpu) & ~FpuTopMask, 0u);
}

TEST_F(FpuStack, PopEmptiesTheTopAndMovesItUp) {
  FpuPush(fpu, 1.0);
  FpuPush(fpu, 2.0);
  FpuPop(fpu);
  EXPECT_EQ(fpu.top, 7);
  EXPECT_EQ(fpu.tags[6], TagEmpty);
  EXPECT_EQ(fpu.regs[6], 2.0);  // the value stays in place
  EXPECT_EQ(fpu.tags[7], TagValid);
  EXPECT_EQ(fpu.regs[FpuStackIndex(fpu, 0)], 1.0);
}

TEST_F(FpuStack, PopOfAnEmptyRegisterOnlyMovesTop) {
  FpuPop(fpu);  // register 0 is empty after init
  EXPECT_EQ(fpu.top, 1);
  EXPECT_EQ(fpu.tags[0], TagEmpty);
  EXPECT_EQ(fpu.regs[0], -1.0);
  EXPECT_EQ(FpuStatusImage(fpu), 0x0800u);
  fpu.top = 7;
  FpuPop(fpu);
  EXPECT_EQ(fpu.top, 0);
}

TEST_F(FpuStack, StatusImageReplacesOnlyTheTopField) {
  fpu.statusWord = 0xC7FF;  // busy, C3, C2..C0 and the low bits set, stale TOP 0
  fpu.top = 3;
  EXPECT_EQ(FpuStatusImage(fpu), 0xDFFFu);
  EXPECT_EQ(fpu.statusWord, 0xDFFFu);  // the field itself is brought up to date
  fpu.statusWord = 0x3800 | FpuC3;     // stale TOP 7
  fpu.top = 2;
  EXPECT_EQ(FpuStatusImage(fpu), 0x1000u | FpuC3);
}

TEST_F(FpuStack, StackIndexWrapsModulo8) {
  fpu.top = 6;
  EXPECT_EQ(FpuStackIndex(fpu, 0), 6);
  EXPECT_EQ(FpuStackIndex(fpu, 1), 7);
  EXPECT_EQ(FpuStackIndex(fpu, 2), 0);
  EXPECT_EQ(FpuStackIndex(fpu, 7), 5);
}

}  // namespace
