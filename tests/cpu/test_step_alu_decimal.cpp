// DAA, DAS, AAA and AAS through one step each: both adjustments, the carry
// and aux flags coming in, the flags they write and keep, and the inputs
// where the high-digit test on the original AL and the 0x106 added to AX
// make a difference.
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;
constexpr uint32_t CF = FlagCF, PF = FlagPF, AF = FlagAF, ZF = FlagZF, SF = FlagSF, OF = FlagOF;

using DecimalTest = StepFixture;

TEST_F(DecimalTest, DecimalAdjustAfterAddition) {
  // clang-format off
  RunAll({
      {"27: DAA of 0x9A adjusts both digits to 0x00", {0x27}, {{EAX, 0x9A}}, {}, At(1), {{EAX, 0x00}}, {}, F,
       F | CF | PF | AF | ZF},
      {"27: DAA of 0x0F adjusts the low digit", {0x27}, {{EAX, 0x120F}}, {}, At(1), {{EAX, 0x1215}}, {}, F, F | AF},
      {"27: DAA of 0x00 with CF adds 0x60", {0x27}, {{EAX, 0x00}}, {}, At(1), {{EAX, 0x60}}, {}, F | CF, F | CF | PF},
      {"27: DAA of 0x12 with AF adds 6", {0x27}, {{EAX, 0x12}}, {}, At(1), {{EAX, 0x18}}, {}, F | AF, F | AF | PF},
      {"27: DAA of 0x45 needs nothing", {0x27}, {{EAX, 0x45}}, {}, At(1), {}, {}, F | ZF | SF, F},
      {"27: DAA keeps OF", {0x27}, {{EAX, 0x99}}, {}, At(1), {}, {}, F | OF, F | OF | PF | SF},
      // The high digit is tested on the AL before the low-digit step.
      {"27: DAA of 0xFA: the low step wraps, the high step still adds", {0x27}, {{EAX, 0xFA}}, {}, At(1),
       {{EAX, 0x60}}, {}, F, F | CF | PF | AF},
      {"27: DAA of 0x9F", {0x27}, {{EAX, 0x9F}}, {}, At(1), {{EAX, 0x05}}, {}, F, F | CF | PF | AF},
  });
  // clang-format on
}

TEST_F(DecimalTest, DecimalAdjustAfterSubtraction) {
  // clang-format off
  RunAll({
      {"2F: DAS of 0x9A", {0x2F}, {{EAX, 0x9A}}, {}, At(1), {{EAX, 0x34}}, {}, F, F | CF | AF},
      {"2F: DAS of 0x00 with CF subtracts 0x60", {0x2F}, {{EAX, 0x00}}, {}, At(1), {{EAX, 0xA0}}, {}, F | CF,
       F | CF | PF | SF},
      {"2F: DAS of 0x05 with AF borrows out of AL", {0x2F}, {{EAX, 0x05}}, {}, At(1), {{EAX, 0xFF}}, {}, F | AF,
       F | CF | PF | AF | SF},
      {"2F: DAS of 0x16 with AF", {0x2F}, {{EAX, 0x16}}, {}, At(1), {{EAX, 0x10}}, {}, F | AF | ZF, F | AF},
      {"2F: DAS of 0x33 needs nothing and keeps OF", {0x2F}, {{EAX, 0x1233}}, {}, At(1), {}, {}, F | ZF | OF,
       F | PF | OF},
  });
  // clang-format on
}

TEST_F(DecimalTest, AsciiAdjust) {
  // SF ZF PF OF are left as they were.
  const uint32_t kept = F | SF | ZF | PF | OF;
  // clang-format off
  RunAll({
      {"37: AAA of 0x010A carries into AH", {0x37}, {{EAX, 0x010A}}, {}, At(1), {{EAX, 0x0200}}, {}, kept,
       kept | AF | CF},
      {"37: AAA of 0x0035 keeps only the low digit and clears CF", {0x37}, {{EAX, 0x0035}}, {}, At(1),
       {{EAX, 0x0005}}, {}, F | CF, F},
      {"37: AAA with AF adjusts a low digit of 0..9", {0x37}, {{EAX, 0x0008}}, {}, At(1), {{EAX, 0x010E}}, {}, F | AF,
       F | AF | CF},
      // 0xFA + 6 carries out of AL as well: AX + 0x106.
      {"37: AAA of 0x00FA adds 2 to AH", {0x37}, {{EAX, 0x00FA}}, {}, At(1), {{EAX, 0x0200}}, {}, F, F | AF | CF},
      {"37: AAA of 0xFF0A wraps AH", {0x37}, {{EAX, 0x1234FF0A}}, {}, At(1), {{EAX, 0x12340000}}, {}, F, F | AF | CF},
      {"3F: AAS of 0x020B", {0x3F}, {{EAX, 0x020B}}, {}, At(1), {{EAX, 0x0105}}, {}, kept, kept | AF | CF},
      {"3F: AAS of 0x0502 with AF borrows twice from AH", {0x3F}, {{EAX, 0x0502}}, {}, At(1), {{EAX, 0x030C}}, {},
       F | AF, F | AF | CF},
      {"3F: AAS of 0x0003 with AF wraps AH", {0x3F}, {{EAX, 0x0003}}, {}, At(1), {{EAX, 0xFE0D}}, {}, F | AF,
       F | AF | CF},
      {"3F: AAS of 0x0047 needs nothing and clears CF", {0x3F}, {{EAX, 0x0047}}, {}, At(1), {{EAX, 0x0007}}, {},
       kept | CF, kept},
  });
  // clang-format on
}

}  // namespace
