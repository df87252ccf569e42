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

// The forms each condition runs in; the data at [EBX] is 0x12345678.
struct CmovForm {
  const char* name;
  bool operandSize16;
  uint8_t modrm;
  std::vector<RegValue> regs;
  bool holds;
  std::vector<RegValue> moved;  // what changes when the condition holds
};

// clang-format off
const CmovForm Forms[] = {
    {"EAX,ECX holds", false, 0xC1, {{EAX, 0x11111111}, {ECX, 0x22222222}}, true, {{EAX, 0x22222222}}},
    {"EAX,ECX fails", false, 0xC1, {{EAX, 0x11111111}, {ECX, 0x22222222}}, false, {}},
    {"EAX,[EBX] holds", false, 0x03, {{EAX, 1}, {EBX, Data}}, true, {{EAX, 0x12345678}}},
    {"EAX,[EBX] fails", false, 0x03, {{EAX, 1}, {EBX, Data}}, false, {}},
    {"AX,[EBX] holds: the upper half stays", true, 0x03, {{EAX, 0xAAAABBBB}, {EBX, Data}}, true, {{EAX, 0xAAAA5678}}},
    {"AX,CX fails", true, 0xC1, {{EAX, 0xAAAABBBB}, {ECX, 0x12345678}}, false, {}},
};
// clang-format on

TEST_F(CmovTest, EveryConditionMovesOnlyWhenItHolds) {
  for (uint8_t cc = 0; cc < 16; ++cc)
    for (const CmovForm& form : Forms) {
      const ConditionFlags& c = Conditions[cc];
      const std::string what = "CMOV" + std::string(c.name) + " " + form.name;
      std::vector<uint8_t> code = {0x0F, static_cast<uint8_t>(0x40 + cc), form.modrm};
      if (form.operandSize16) code.insert(code.begin(), 0x66);
      const uint32_t flags = F | (form.holds ? c.holds : c.fails);
      // clang-format off
      Run({what.c_str(), code, form.regs, {{Data, {0x78, 0x56, 0x34, 0x12}}}, At(code.size()),
           form.holds ? form.moved : std::vector<RegValue>{}, {}, flags, flags});
      // clang-format on
    }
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
