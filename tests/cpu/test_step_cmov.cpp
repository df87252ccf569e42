// CMOVcc: every condition true and false, 32 and 16 bits, register and
// memory sources; the source is read whatever the condition, and no flag
// changes.
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;

// Flags under which the condition of the opcode's low four bits holds, and
// flags under which it fails.
struct ConditionFlags {
  const char* name;
  uint32_t holds, fails;
};

// clang-format off
constexpr ConditionFlags Conditions[16] = {
    /* 0 O   */ {"O", FlagOF, 0},
    /* 1 NO  */ {"NO", 0, FlagOF},
    /* 2 B   */ {"B", FlagCF, FlagZF},
    /* 3 AE  */ {"AE", FlagZF, FlagCF},
    /* 4 E   */ {"E", FlagZF, FlagCF},
    /* 5 NE  */ {"NE", FlagCF, FlagZF},
    /* 6 BE  */ {"BE", FlagZF, FlagSF},
    /* 7 A   */ {"A", FlagSF, FlagCF},
    /* 8 S   */ {"S", FlagSF, FlagOF},
    /* 9 NS  */ {"NS", FlagOF, FlagSF},
    /* A P   */ {"P", FlagPF, FlagZF},
    /* B NP  */ {"NP", FlagZF, FlagPF},
    /* C L   */ {"L", FlagOF, FlagSF | FlagOF},   // SF differs from OF
    /* D GE  */ {"GE", FlagSF | FlagOF, FlagSF},
    /* E LE  */ {"LE", FlagZF | FlagSF | FlagOF, FlagSF | FlagOF},
    /* F G   */ {"G", FlagSF | FlagOF, FlagZF},
};
// clang-format on

using CmovTest = StepFixture;

TEST_F(CmovTest, EveryConditionMovesOnlyWhenItHolds) {
  std::vector<StepCase> cases;
  std::vector<std::string> names;  // the cases keep pointers to these
  names.reserve(16 * 6);
  for (uint8_t cc = 0; cc < 16; ++cc) {
    const ConditionFlags& c = Conditions[cc];
    const uint8_t opcode = 0x40 + cc;
    const auto name = [&](const char* form) {
      return names.emplace_back("CMOV" + std::string(c.name) + " " + form).c_str();
    };
    const uint32_t holds = F | c.holds, fails = F | c.fails;
    // 0F 4x C1: CMOVcc EAX,ECX.
    cases.push_back({name("EAX,ECX holds"),
                     {0x0F, opcode, 0xC1},
                     {{EAX, 0x11111111}, {ECX, 0x22222222}},
                     {},
                     At(3),
                     {{EAX, 0x22222222}},
                     {},
                     holds,
                     holds});
    cases.push_back({name("EAX,ECX fails"),
                     {0x0F, opcode, 0xC1},
                     {{EAX, 0x11111111}, {ECX, 0x22222222}},
                     {},
                     At(3),
                     {},
                     {},
                     fails,
                     fails});
    // 0F 4x 03: CMOVcc EAX,[EBX].
    cases.push_back({name("EAX,[EBX] holds"),
                     {0x0F, opcode, 0x03},
                     {{EAX, 1}, {EBX, Data}},
                     {{Data, {0x78, 0x56, 0x34, 0x12}}},
                     At(3),
                     {{EAX, 0x12345678}},
                     {},
                     holds,
                     holds});
    cases.push_back({name("EAX,[EBX] fails"),
                     {0x0F, opcode, 0x03},
                     {{EAX, 1}, {EBX, Data}},
                     {{Data, {0x78, 0x56, 0x34, 0x12}}},
                     At(3),
                     {},
                     {},
                     fails,
                     fails});
    // 66 0F 4x 03: CMOVcc AX,[EBX] changes the low half only.
    cases.push_back({name("AX,[EBX] holds"),
                     {0x66, 0x0F, opcode, 0x03},
                     {{EAX, 0xAAAABBBB}, {EBX, Data}},
                     {{Data, {0x78, 0x56, 0x34, 0x12}}},
                     At(4),
                     {{EAX, 0xAAAA5678}},
                     {},
                     holds,
                     holds});
    cases.push_back({name("AX,CX fails"),
                     {0x66, 0x0F, opcode, 0xC1},
                     {{EAX, 0xAAAABBBB}, {ECX, 0x12345678}},
                     {},
                     At(4),
                     {},
                     {},
                     fails,
                     fails});
  }
  RunAll(cases);
}

TEST_F(CmovTest, DecodesTheWholeOperand) {
  // clang-format off
  RunAll({
      {"0F 4C 44 8B 10: CMOVL EAX,[EBX+ECX*4+0x10]", {0x0F, 0x4C, 0x44, 0x8B, 0x10},
       {{EBX, Data - 0x10 - 8}, {ECX, 2}}, {{Data, {1, 2, 3, 4}}}, At(5), {{EAX, 0x04030201}}, {}, F | FlagSF,
       F | FlagSF},
      {"0F 45 05 disp32: CMOVNE EAX,[disp32] failing still takes its displacement", Cat({{0x0F, 0x45, 0x05}, Le32(Data)}),
       {{EAX, 7}}, {}, At(7), {}, {}, F | FlagZF, F | FlagZF},
  });
  // clang-format on
}

using CmovDeathTest = StepFixture;

// The source is read before the condition is looked at, so an unreadable
// one faults even when nothing would move.
TEST_F(CmovDeathTest, ReadsItsSourceWhateverTheCondition) {
  const ProtectedPage page(PAGE_NOACCESS);
  ASSERT_TRUE(page.mapped);
  Code(Cat({{0x0F, 0x44, 0x05}, Le32(page.Address)}));  // CMOVE EAX,[page] with ZF clear
  EXPECT_DEATH(StepInstruction(cpu), "");
  Reset();
  Code(Cat({{0x66, 0x0F, 0x44, 0x05}, Le32(page.Address)}));  // CMOVE AX,[page]
  EXPECT_DEATH(StepInstruction(cpu), "");
}

}  // namespace
