// FLDENV, FNSTENV, FRSTOR, FNSAVE, FBLD and FFREEP. The image bytes are the
// ones an x86 processor wrote for the same states (control, status and tag
// words with 0xFFFF above them, ST(0) first in the register area).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "fpu/fpu_environment.h"
#include "tests/fpu/fpu_test_fixture.h"

namespace {

class FpuImages : public FpuTest {
 protected:
  alignas(4) uint8_t image[FpuStateBytes + 4];

  uint32_t Image(uint32_t offset = 0) { return GuestAddress(image + offset); }
  uint32_t Word(uint32_t offset) { return MemRead32(Image(offset)); }
  void ImageForm(uint32_t opcode, uint32_t reg) { FpuEscape(cpu.Fpu, opcode - 0xD8, reg << 3, Image()); }

  void SetUp() override {
    FpuTest::SetUp();
    std::memset(image, 0xAA, sizeof image);
  }
};

TEST_F(FpuImages, FnsaveWritesTheStateAndInitialises) {
  Push(1.0);
  Push(2.0);
  ImageForm(0xDD, 6);  // FNSAVE
  EXPECT_EQ(Word(0), 0xFFFF037Fu);
  EXPECT_EQ(Word(4), 0xFFFF3000u);  // TOP 6
  EXPECT_EQ(Word(8), 0xFFFF0FFFu);  // physical 6 and 7 valid, the rest empty
  EXPECT_EQ(Word(24), 0xFFFF0000u);
  // ST(0) = 2.0 and ST(1) = 1.0 as 80-bit numbers.
  const uint8_t two[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40};
  const uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::memcmp(image + 28, two, 10), 0);
  EXPECT_EQ(std::memcmp(image + 38, one, 10), 0);
  EXPECT_EQ(image[FpuStateBytes], 0xAA) << "wrote past the image";
  EXPECT_EQ(fpu().top, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fpu().tags[i], TagEmpty) << i;
}

TEST_F(FpuImages, TagWordTellsZeroSpecialAndValid) {
  PushBits(InfinityBits);                // physical 7: special
  Push(0.0);                             // 6: zero
  Push(-3.5);                            // 5: valid
  PushBits(QuietNaNBits);                // 4: special
  ImageForm(0xD9, 6);                    // FNSTENV
  EXPECT_EQ(Word(8) & 0xFFFF, 0x92FFu);  // 7 special, 6 zero, 5 valid, 4 special
  EXPECT_EQ(Word(4) & 0x3800, 4u << 11);
}

TEST_F(FpuImages, FnstenvMasksExceptionsAndKeepsTheStack) {
  Put16(0x0C40, 0);  // round toward zero, every exception unmasked
  Memory(0xD9, 5, 0);
  Push(7.0);
  ImageForm(0xD9, 6);
  EXPECT_EQ(Word(0), 0xFFFF0C40u);
  EXPECT_EQ(fpu().controlWord, 0x0C7Fu);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 7.0);
  EXPECT_EQ(image[FpuEnvironmentBytes], 0xAA) << "an environment is 28 bytes";
}

TEST_F(FpuImages, FrstorBringsBackWhatFnsaveTook) {
  SetRounding(2);
  Push(-0.25);
  PushBits(InfinityBits);
  Push(1e300);
  FpuStatusImage(fpu());  // brings the status word's TOP up to date
  const FpuState before = fpu();
  ImageForm(0xDD, 6);  // FNSAVE
  ImageForm(0xDD, 4);  // FRSTOR
  ExpectSameFpu(before, fpu());
}

TEST_F(FpuImages, FldenvLoadsWordsAndEmptinessButNotRegisters) {
  Push(5.0);  // physical 7
  ImageForm(0xD9, 6);
  MemWrite32(Image(0), 0xFFFF077F);  // round down
  MemWrite32(Image(4), 0xFFFF3841);  // TOP 7, C0, invalid
  MemWrite32(Image(8), 0xFFFF0FFF);  // physical 6 and 7 in use
  ImageForm(0xD9, 4);                // FLDENV
  EXPECT_EQ(fpu().controlWord, 0x077Fu);
  EXPECT_EQ(fpu().roundingControl, 1);
  EXPECT_EQ(FpuStatusImage(fpu()), 0x3841u);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 5.0);
  EXPECT_EQ(fpu().tags[6], TagValid);
  EXPECT_EQ(fpu().tags[0], TagEmpty);
}

struct BcdCase {
  const char* what;
  uint8_t bytes[10];
  uint64_t expected;  // bits of the double
};

TEST_F(FpuImages, FbldReadsPackedDecimals) {
  // clang-format off
  const BcdCase cases[] = {
      {"negative nine digits", {0x89, 0x67, 0x45, 0x23, 0x01, 0, 0, 0, 0, 0x80}, Bits(-123456789.0)},
      {"eighteen nines round to 1e18", {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0}, Bits(1e18)},
      {"a nibble above 9 counts as its value", {0xAB, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Bits(111.0)},
      {"negative zero", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, Bits(-0.0)},
      {"byte 9 below the sign is ignored", {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F}, Bits(1.0)},
  };
  // clang-format on
  for (const BcdCase& c : cases) {
    std::memcpy(image, c.bytes, 10);
    ImageForm(0xDF, 4);  // FBLD
    EXPECT_EQ(StBits(0), c.expected) << c.what;
    EXPECT_EQ(StTag(0), TagValid) << c.what;
  }
}

TEST_F(FpuImages, FbstpThenFbldGivesTheIntegerBack) {
  Push(-987654321012345.0);
  Memory(0xDF, 6, 0);  // FBSTP
  Memory(0xDF, 4, 0);  // FBLD
  EXPECT_EQ(St(0), -987654321012345.0);
}

TEST_F(FpuImages, FfreepEmptiesTheRegisterAndPops) {
  Push(1.0);
  Push(2.0);
  Push(3.0);
  Register(0xDF, 0xC2);  // FFREEP ST(2): frees the 1.0, pops the 3.0
  EXPECT_EQ(fpu().top, 6);
  EXPECT_EQ(St(0), 2.0);
  EXPECT_EQ(StTag(0), TagValid);
  EXPECT_EQ(StTag(1), TagEmpty);
}

}  // namespace
