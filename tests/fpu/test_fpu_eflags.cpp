// The P6 x87 forms that use EFLAGS, through the decoder: FCMOVcc moves by
// the status flags, FCOMI, FUCOMI and their popping forms compare into ZF,
// PF and CF. Every other x87 instruction leaves EFLAGS alone.
#include <limits>

#include "tests/fpu/fpu_step_fixture.h"

namespace {

using FpuEflags = FpuStep;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr uint32_t Unordered = FlagZF | FlagPF | FlagCF;
// Bits outside the status flags, which none of these forms may touch.
constexpr uint32_t OtherFlags = 0x2 | FlagIF | FlagDF;

struct MoveCase {
  const char* what;
  uint8_t opcode;
  uint8_t modrm;  // ST(2) is the source
  uint32_t flags;
  bool moves;
};

// clang-format off
const MoveCase MoveCases[] = {
    // what                      opcode modrm flags                        moves
    {"fcmovb with CF",            0xDA, 0xC2, FlagCF,                        true},
    {"fcmovb without CF",         0xDA, 0xC2, FlagZF | FlagPF,               false},
    {"fcmove with ZF",            0xDA, 0xCA, FlagZF,                        true},
    {"fcmove without ZF",         0xDA, 0xCA, FlagCF | FlagPF,               false},
    {"fcmovbe with CF",           0xDA, 0xD2, FlagCF,                        true},
    {"fcmovbe with ZF",           0xDA, 0xD2, FlagZF,                        true},
    {"fcmovbe with neither",      0xDA, 0xD2, FlagPF | FlagSF | FlagOF,      false},
    {"fcmovu with PF",            0xDA, 0xDA, FlagPF,                        true},
    {"fcmovu without PF",         0xDA, 0xDA, FlagCF | FlagZF,               false},
    {"fcmovnb without CF",        0xDB, 0xC2, FlagZF | FlagPF,               true},
    {"fcmovnb with CF",           0xDB, 0xC2, FlagCF,                        false},
    {"fcmovne without ZF",        0xDB, 0xCA, FlagCF | FlagPF,               true},
    {"fcmovne with ZF",           0xDB, 0xCA, FlagZF,                        false},
    {"fcmovnbe with neither",     0xDB, 0xD2, FlagPF | FlagSF | FlagOF,      true},
    {"fcmovnbe with CF",          0xDB, 0xD2, FlagCF,                        false},
    {"fcmovnbe with ZF",          0xDB, 0xD2, FlagZF,                        false},
    {"fcmovnu without PF",        0xDB, 0xDA, FlagCF | FlagZF,               true},
    {"fcmovnu with PF",           0xDB, 0xDA, FlagPF,                        false},
};
// clang-format on

TEST_F(FpuEflags, ConditionalMovesFollowTheirCondition) {
  for (const MoveCase& c : MoveCases) {
    SCOPED_TRACE(c.what);
    FpuInit(fpu());
    Push(3.0);
    Push(2.0);
    Push(1.0);
    fpu().statusWord = FpuC3 | FpuC0;
    cpu.Eflags = OtherFlags | c.flags;
    Step({c.opcode, c.modrm});
    EXPECT_EQ(St(0), c.moves ? 3.0 : 1.0);
    EXPECT_EQ(St(1), 2.0);
    EXPECT_EQ(St(2), 3.0);
    EXPECT_EQ(fpu().top, 5);
    EXPECT_EQ(cpu.Eflags, OtherFlags | c.flags);
    EXPECT_EQ(fpu().statusWord, FpuC3 | FpuC0);
  }
}

TEST_F(FpuEflags, AConditionalMoveCopiesTheTagAndTheBits) {
  Push(2.0);
  PushBits(SignallingNaNBits);
  Push(1.0);
  Register(0xDD, 0xC2);  // FFREE ST2
  cpu.Eflags = OtherFlags | FlagCF;
  Step({0xDA, 0xC1});  // FCMOVB ST1: a signalling NaN arrives unquieted
  EXPECT_EQ(StBits(0), SignallingNaNBits);
  EXPECT_EQ(StTag(0), TagValid);
  Step({0xDA, 0xC2});  // FCMOVB ST2: the empty tag comes with the value
  EXPECT_EQ(St(0), 2.0);
  EXPECT_EQ(StTag(0), TagEmpty);
  // An empty ST0 takes the valid value and its tag.
  FpuInit(fpu());
  Push(5.0);
  Push(4.0);
  Register(0xDD, 0xC0);  // FFREE ST0
  Step({0xDA, 0xC1});    // FCMOVB ST1
  EXPECT_EQ(St(0), 5.0);
  EXPECT_EQ(StTag(0), TagValid);
}

struct CompareCase {
  const char* what;
  double st0;
  double st1;
  bool st1Empty;
  uint32_t flags;
};

// clang-format off
const CompareCase CompareCases[] = {
    // what                               st0   st1  ST1 empty flags
    {"greater clears ZF, PF and CF",       3.0,  2.0, false,    0},
    {"less sets CF",                       1.0,  2.0, false,    FlagCF},
    {"equal sets ZF",                      2.0,  2.0, false,    FlagZF},
    {"+0 equals -0",                       0.0, -0.0, false,    FlagZF},
    {"-infinity is less than +infinity",  -Inf,  Inf, false,    FlagCF},
    {"a NaN in ST0 is unordered",          NaN,  2.0, false,    Unordered},
    {"a NaN in ST(i) is unordered",        2.0,  NaN, false,    Unordered},
    {"an empty ST(i) is unordered",        1.0,  2.0, true,     Unordered},
};
// clang-format on

struct CompareForm {
  const char* name;
  uint8_t opcode;
  uint8_t modrm;
  bool pops;
};

// clang-format off
const CompareForm CompareForms[] = {
    {"fcomi st1",   0xDB, 0xF1, false},
    {"fucomi st1",  0xDB, 0xE9, false},
    {"fcomip st1",  0xDF, 0xF1, true},
    {"fucomip st1", 0xDF, 0xE9, true},
};
// clang-format on

// Every status flag starts opposite to the result, OF, SF and AF set or
// clear with it; C0, C2 and C3 keep what they held, C1 is cleared.
TEST_F(FpuEflags, ComparesSetZfPfCfAndClearTheOtherStatusFlags) {
  for (const CompareForm& form : CompareForms) {
    for (const CompareCase& c : CompareCases) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.what);
      FpuInit(fpu());
      Push(c.st1);
      Push(c.st0);
      if (c.st1Empty) Register(0xDD, 0xC1);  // FFREE ST1
      fpu().statusWord = FpuC3 | FpuC1 | FpuC0;
      cpu.Eflags = OtherFlags | (StatusFlags ^ c.flags);
      Step({form.opcode, form.modrm});
      EXPECT_EQ(cpu.Eflags, OtherFlags | c.flags);
      EXPECT_EQ(fpu().statusWord, FpuC3 | FpuC0);
      EXPECT_EQ(fpu().top, form.pops ? 7 : 6);
      EXPECT_EQ(fpu().tags[6], form.pops ? TagEmpty : TagValid);
    }
  }
}

TEST_F(FpuEflags, ASignallingNaNIsUnorderedForEveryCompare) {
  for (const CompareForm& form : CompareForms) {
    SCOPED_TRACE(form.name);
    FpuInit(fpu());
    Push(1.0);
    PushBits(SignallingNaNBits);
    cpu.Eflags = OtherFlags;
    Step({form.opcode, form.modrm});
    EXPECT_EQ(cpu.Eflags, OtherFlags | Unordered);
  }
}

TEST_F(FpuEflags, TheCompareIsWithStOfTheRmField) {
  Push(4.0);  // ST3
  Push(9.0);  // ST2
  Push(9.0);  // ST1
  Push(5.0);
  Step({0xDB, 0xF3});  // FCOMI ST3: 5 > 4
  EXPECT_EQ(cpu.Eflags & StatusFlags, 0u);
  Step({0xDB, 0xEA});  // FUCOMI ST2: 5 < 9
  EXPECT_EQ(cpu.Eflags & StatusFlags, FlagCF);
  Step({0xDB, 0xF0});  // FCOMI ST0: equal to itself
  EXPECT_EQ(cpu.Eflags & StatusFlags, FlagZF);
  Step({0xDF, 0xF7});  // FCOMIP ST7: empty
  EXPECT_EQ(cpu.Eflags & StatusFlags, Unordered);
  EXPECT_EQ(fpu().top, 5);
  EXPECT_EQ(St(0), 9.0);
}

// How compilers for i686 use them: a double compare sets the flags that
// SETcc and FCMOVcc read next, and an integer compare feeds FCMOVcc.
TEST_F(FpuEflags, SetccAndFcmovReadWhatTheCompareLeft) {
  struct Case {
    double a;
    double b;
    uint32_t below, equal, unordered;
  };
  // clang-format off
  const Case cases[] = {
      {1.5, 2.5, 1, 0, 0},
      {2.5, 1.5, 0, 0, 0},
      {2.5, 2.5, 0, 1, 0},
      {NaN, 2.5, 1, 1, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    FpuInit(fpu());
    Push(c.b);
    Push(c.a);
    cpu.Gpr[EAX] = cpu.Gpr[ECX] = cpu.Gpr[EDX] = 0xFF;
    // FUCOMIP ST1; SETB AL; SETE CL; SETP DL
    Step({0xDF, 0xE9, 0x0F, 0x92, 0xC0, 0x0F, 0x94, 0xC1, 0x0F, 0x9A, 0xC2}, 4);
    EXPECT_EQ(cpu.Gpr[EAX], c.below);
    EXPECT_EQ(cpu.Gpr[ECX], c.equal);
    EXPECT_EQ(cpu.Gpr[EDX], c.unordered);
    EXPECT_EQ(St(0), c.b);
  }
  for (uint32_t eax : {1u, 2u, 3u}) {
    SCOPED_TRACE(eax);
    FpuInit(fpu());
    Push(7.0);
    Push(6.0);
    cpu.Gpr[EAX] = eax;
    cpu.Gpr[EBX] = 2;
    Step({0x39, 0xD8, 0xDA, 0xD1}, 2);  // CMP EAX, EBX; FCMOVBE ST1
    EXPECT_EQ(St(0), eax <= 2 ? 7.0 : 6.0);
  }
}

// None of the others reads or writes EFLAGS, set or clear; DA E9 (FUCOMPP)
// still compares through the status word and pops twice.
TEST_F(FpuEflags, OtherX87FormsLeaveEflagsAlone) {
  const std::vector<uint8_t> forms[] = {
      {0xD8, 0xD1},  // FCOM ST1
      {0xDD, 0xE1},  // FUCOM ST1
      {0xD8, 0xC1},  // FADD ST0, ST1
      {0xD9, 0xC9},  // FXCH ST1
      {0xDF, 0xE0},  // FNSTSW AX
      {0xDB, 0xE2},  // FNCLEX
  };
  for (uint32_t flags : {0u, StatusFlags}) {
    for (const std::vector<uint8_t>& bytes : forms) {
      SCOPED_TRACE(testing::Message() << std::hex << int(bytes[0]) << " " << int(bytes[1]) << ", flags " << flags);
      FpuInit(fpu());
      Push(2.0);
      Push(1.0);
      cpu.Eflags = OtherFlags | flags;
      Step(bytes);
      EXPECT_EQ(cpu.Eflags, OtherFlags | flags);
      EXPECT_EQ(fpu().top, 6);
    }
  }
  FpuInit(fpu());
  Push(9.0);
  Push(2.0);
  Push(1.0);
  cpu.Eflags = OtherFlags;
  Step({0xDA, 0xE9});  // FUCOMPP
  EXPECT_EQ(ConditionCodes(), FpuC0);
  EXPECT_EQ(fpu().top, 7);
  EXPECT_EQ(St(0), 9.0);
  EXPECT_EQ(cpu.Eflags, OtherFlags);
}

// The register forms the processor rejects with an invalid opcode, as the
// silicon does: escape and ModRM range.
// clang-format off
constexpr struct { uint32_t escape, first, last; } UndefinedRegisterForms[] = {
    {1, 0xD1, 0xD7}, {1, 0xE2, 0xE3}, {1, 0xE6, 0xE7}, {1, 0xEF, 0xEF},
    {2, 0xE0, 0xE8}, {2, 0xEA, 0xFF},
    {3, 0xE5, 0xE7}, {3, 0xF8, 0xFF},
    {5, 0xF0, 0xFF},
    {6, 0xD8, 0xD8}, {6, 0xDA, 0xDF},
    {7, 0xE1, 0xE7}, {7, 0xF8, 0xFF},
};
// Memory forms by escape and reg: D9 /1, DB /4 /6, DD /5, and FISTTP (DB DD DF /1).
constexpr struct { uint32_t escape, reg; } UndefinedMemoryForms[] = {
    {1, 1}, {3, 1}, {3, 4}, {3, 6}, {5, 1}, {5, 5}, {7, 1},
};
// clang-format on

// The FPU alone cannot carry them out: FpuEscape hands back exactly the
// forms that use EFLAGS and the undefined ones, untouched.
TEST_F(FpuEflags, FpuEscapeLeavesExactlyTheseFormsToItsCaller) {
  for (uint32_t escape = 0; escape < 8; ++escape) {
    for (uint32_t modrm = 0; modrm <= 0xFF; ++modrm) {
      const uint32_t reg = (modrm >> 3) & 7;
      const bool registerForm = modrm >= 0xC0;
      const bool move = registerForm && (escape == 2 || escape == 3) && reg < 4;
      const bool compare = registerForm && (escape == 3 || escape == 7) && (reg == 5 || reg == 6);
      bool undefined = false;
      for (const auto& form : UndefinedRegisterForms)
        undefined |= registerForm && escape == form.escape && modrm >= form.first && modrm <= form.last;
      for (const auto& form : UndefinedMemoryForms)
        undefined |= !registerForm && escape == form.escape && reg == form.reg;
      EXPECT_EQ(FpuFormUndefined(escape, modrm), undefined) << std::hex << 0xD8 + escape << " " << modrm;
      if (!registerForm && !undefined) continue;  // the defined memory forms are run elsewhere
      FpuInit(fpu());
      Push(2.0);
      Push(1.0);
      const FpuState before = fpu();
      const bool done = FpuEscape(cpu.Fpu, escape, modrm, registerForm ? FpuRegisterOperand(cpu) : UnmappedAddress);
      EXPECT_EQ(done, !move && !compare && !undefined) << std::hex << 0xD8 + escape << " " << modrm;
      if (!done) ExpectSameFpu(before, fpu());
    }
    EXPECT_TRUE(FpuEscape(cpu.Fpu, escape, 0x05, At())) << "memory form of " << std::hex << 0xD8 + escape;
  }
}

}  // namespace
