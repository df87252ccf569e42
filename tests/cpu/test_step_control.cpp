// Control transfer: conditions, relative jumps, near and far calls and
// returns, IRET, INT and HLT, including the transfers that go on decoding at
// the new EIP within the same call.
#include "cpu/far_transfer.h"
#include "cpu/guest_stop.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t Target = CodeBase + 0x100;
constexpr uint32_t LowTarget = LowPage + 0x100;
const std::vector<uint8_t> MovEaxMarker = Cat({{0xB8}, Le32(0x11223344)});  // MOV EAX,0x11223344

using ControlTest = StepFixture;

struct ConditionCase {
  uint32_t cc;  // low nibble of the opcode
  uint32_t flags;
  bool taken;
};

// Every condition with flag sets that make it true and false.
// clang-format off
const ConditionCase Conditions[] = {
    {0x0, FlagOF, true},           {0x0, 0, false},                       // O
    {0x1, 0, true},                {0x1, FlagOF, false},                  // NO
    {0x2, FlagCF, true},           {0x2, FlagZF, false},                  // B
    {0x3, FlagZF, true},           {0x3, FlagCF, false},                  // AE
    {0x4, FlagZF, true},           {0x4, FlagCF, false},                  // E
    {0x5, FlagCF, true},           {0x5, FlagZF, false},                  // NE
    {0x6, FlagCF, true},           {0x6, FlagZF, true},                   // BE
    {0x6, FlagSF | FlagOF, false}, {0x7, 0, true},                        // BE, A
    {0x7, FlagCF, false},          {0x7, FlagZF, false},                  // A
    {0x8, FlagSF, true},           {0x8, FlagZF, false},                  // S
    {0x9, 0, true},                {0x9, FlagSF, false},                  // NS
    {0xA, FlagPF, true},           {0xA, FlagCF, false},                  // P
    {0xB, 0, true},                {0xB, FlagPF, false},                  // NP
    {0xC, FlagSF, true},           {0xC, FlagOF, true},                   // L
    {0xC, FlagSF | FlagOF, false}, {0xC, FlagZF, false},                  // L
    {0xD, 0, true},                {0xD, FlagSF | FlagOF, true},          // GE
    {0xD, FlagSF, false},          {0xD, FlagOF, false},                  // GE
    {0xE, FlagZF, true},           {0xE, FlagOF, true},                   // LE
    {0xE, FlagZF | FlagSF | FlagOF, true}, {0xE, FlagSF | FlagOF, false}, // LE
    {0xE, 0, false},               {0xF, 0, true},                        // LE, G
    {0xF, FlagSF | FlagOF, true},  {0xF, FlagZF, false},                  // G
    {0xF, FlagSF, false},          {0xF, FlagZF | FlagSF | FlagOF, false} // G
};
// clang-format on

TEST_F(ControlTest, ConditionsDecideJccAndSetcc) {
  for (const ConditionCase& c : Conditions) {
    SCOPED_TRACE(testing::Message() << "condition " << c.cc << " with flags 0x" << std::hex << c.flags);
    const uint32_t flags = InitialEflags | c.flags;
    Run({"Jcc rel8",
         {static_cast<uint8_t>(0x70 + c.cc), 0x10},
         {},
         {},
         c.taken ? At(0x12) : At(2),
         {},
         {},
         flags,
         flags});
    Run({"Jcc rel32",
         Cat({{0x0F, static_cast<uint8_t>(0x80 + c.cc)}, Le32(0x1000)}),
         {},
         {},
         c.taken ? At(0x1006) : At(6),
         {},
         {},
         flags,
         flags});
    Run({"SETcc AL",
         {0x0F, static_cast<uint8_t>(0x90 + c.cc), 0xC0},
         {{EAX, 0xFFFFFF55}},
         {},
         At(3),
         {{EAX, c.taken ? 0xFFFFFF01u : 0xFFFFFF00u}},
         {},
         flags,
         flags});
  }
}

TEST_F(ControlTest, RelativeJumps) {
  const uint32_t zf = InitialEflags | FlagZF;
  const uint32_t of = InitialEflags | FlagOF;
  // clang-format off
  RunAll({
      {"EB FE jumps to itself", {0xEB, 0xFE}, {}, {}, At(0)},
      {"66 EB FE above 0xFFFF jumps to (X + 1) AND 0xFFFF", {0x66, 0xEB, 0xFE}, {}, {}, (CodeBase + 1) & 0xFFFF},
      {"E9 rel32 backwards", Cat({{0xE9}, Le32(0xFFFFFFFB)}), {}, {}, At(0)},
      {"66 E9 rel16 truncates the target to 16 bits", {0x66, 0xE9, 0x10, 0x00}, {}, {}, (CodeBase + 0x14) & 0xFFFF},
      {"70 80 with OF jumps 128 bytes back", {0x70, 0x80}, {}, {}, At(2) - 128, {}, {}, of, of},
      {"66 74 10 taken truncates EIP", {0x66, 0x74, 0x10}, {}, {}, (CodeBase + 0x13) & 0xFFFF, {}, {}, zf, zf},
      {"66 74 10 not taken keeps the full EIP", {0x66, 0x74, 0x10}, {}, {}, At(3)},
      {"66 0F 84 rel16 taken", {0x66, 0x0F, 0x84, 0x10, 0x00}, {}, {}, (CodeBase + 0x15) & 0xFFFF, {}, {}, zf, zf},
      {"66 0F 84 rel16 not taken", {0x66, 0x0F, 0x84, 0x10, 0x00}, {}, {}, At(5)},
  });
  // clang-format on
}

TEST_F(ControlTest, NearCallsAndReturns) {
  const uint32_t ret = 0x00125000;
  // clang-format off
  RunAll({
      {"E8 rel32 pushes next and jumps relative", Cat({{0xE8}, Le32(0x10)}), {}, {}, At(0x15),
       {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(At(5))}}},
      {"66 E8 FD FF calls next - 3 modulo 64 KiB and pushes the low 16 bits", {0x66, 0xE8, 0xFD, 0xFF}, {}, {},
       (CodeBase + 1) & 0xFFFF, {{ESP, StackTop - 2}}, {{StackTop - 2, Le16(At(4))}}},
      {"FF D0: CALL EAX", {0xFF, 0xD0}, {{EAX, ret}}, {}, ret, {{ESP, StackTop - 4}},
       {{StackTop - 4, Le32(At(2))}}},
      {"FF 14 24: CALL [ESP] fetches the target before pushing", {0xFF, 0x14, 0x24}, {{ESP, StackTop - 4}},
       {{StackTop - 4, Le32(ret)}}, ret, {{ESP, StackTop - 8}}, {{StackTop - 8, Le32(At(3))}}},
      {"66 FF D0: CALL AX", {0x66, 0xFF, 0xD0}, {{EAX, 0x12345678}}, {}, 0x5678, {{ESP, StackTop - 2}},
       {{StackTop - 2, Le16(At(3))}}},
      {"FF E0: JMP EAX", {0xFF, 0xE0}, {{EAX, ret}}, {}, ret},
      {"FF 20: JMP [EAX]", {0xFF, 0x20}, {{EAX, Data}}, {{Data, Le32(ret)}}, ret},
      {"66 FF E0: JMP AX", {0x66, 0xFF, 0xE0}, {{EAX, 0x12345678}}, {}, 0x5678},
      {"C3: RET", {0xC3}, {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(ret)}}, ret, {{ESP, StackTop}}},
      {"C2 08 00: RET 8 pops, then adds 8 to ESP", {0xC2, 0x08, 0x00}, {{ESP, StackTop - 4}},
       {{StackTop - 4, Le32(ret)}}, ret, {{ESP, StackTop + 8}}},
      {"66 C3: RET under 0x66 pops 16 bits", {0x66, 0xC3}, {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(ret)}},
       ret & 0xFFFF, {{ESP, StackTop - 2}}},
      {"66 C2 04 00: RET 4 under 0x66", {0x66, 0xC2, 0x04, 0x00}, {{ESP, StackTop - 4}},
       {{StackTop - 4, Le32(ret)}}, ret & 0xFFFF, {{ESP, StackTop + 2}}},
  });
  // clang-format on
}

TEST_F(ControlTest, FarTransfersGoOnAtTheTargetWithinTheCall) {
  const std::vector<uint8_t> pointer = Cat({Le32(Target), Le16(0x1B)});
  const std::vector<MemBytes> marker = {{Target, MovEaxMarker}};
  // clang-format off
  RunAll({
      {"9A: far CALL pushes 0 and next, then runs the target", Cat({{0x9A}, pointer}), {}, marker, Target + 5,
       {{EAX, 0x11223344}, {ESP, StackTop - 8}}, {{StackTop - 8, Cat({Le32(At(7)), Le32(0)})}}},
      {"EA: far JMP runs the target", Cat({{0xEA}, pointer}), {}, marker, Target + 5, {{EAX, 0x11223344}}},
      {"FF 1B: far CALL through m16:32", {0xFF, 0x1B}, {{EBX, Data}}, {{Data, pointer}, marker[0]}, Target + 5,
       {{EAX, 0x11223344}, {ESP, StackTop - 8}}, {{StackTop - 8, Cat({Le32(At(2)), Le32(0)})}}},
      {"FF 2B: far JMP through m16:32", {0xFF, 0x2B}, {{EBX, Data}}, {{Data, pointer}, marker[0]}, Target + 5,
       {{EAX, 0x11223344}}},
      {"CB: RETF pops offset and CS, then runs the target", {0xCB}, {{ESP, StackTop - 8}},
       {{StackTop - 8, Cat({Le32(Target), Le32(0x1B)})}, marker[0]}, Target + 5,
       {{EAX, 0x11223344}, {ESP, StackTop}}},
      {"CA 08 00: RETF 8 releases 8 more bytes", {0xCA, 0x08, 0x00}, {{ESP, StackTop - 8}},
       {{StackTop - 8, Cat({Le32(Target), Le32(0x1B)})}, marker[0]}, Target + 5,
       {{EAX, 0x11223344}, {ESP, StackTop + 8}}},
  });
  // clang-format on
}

TEST_F(ControlTest, SixteenBitFarTransfers) {
  if (!lowPageMapped) GTEST_SKIP() << "no page can be mapped at 0x8000 on this host";
  const std::vector<uint8_t> pointer = Cat({Le16(LowTarget), Le16(0x1B)});
  auto runAtLowTarget = [&](const std::vector<uint8_t>& code, uint32_t esp, const std::vector<uint8_t>& stack,
                            const std::vector<uint8_t>& data = {}) {
    Reset();
    Code(code);
    Put(LowTarget, MovEaxMarker);
    cpu.Gpr[ESP] = esp;
    Put(esp, stack);
    Put(Data, data);
    StepInstruction(cpu);
    EXPECT_EQ(cpu.Eip, LowTarget + 5);
    EXPECT_EQ(cpu.Gpr[EAX], 0x11223344u);
  };
  {
    SCOPED_TRACE("66 9A: 16-bit far CALL pushes two words");
    runAtLowTarget(Cat({{0x66, 0x9A}, pointer}), StackTop, {});
    EXPECT_EQ(cpu.Gpr[ESP], StackTop - 4);
    EXPECT_EQ(MemRead16(StackTop - 4), At(6) & 0xFFFF);
    EXPECT_EQ(MemRead16(StackTop - 2), 0u);
  }
  {
    SCOPED_TRACE("66 EA: 16-bit far JMP");
    runAtLowTarget(Cat({{0x66, 0xEA}, pointer}), StackTop, {});
    EXPECT_EQ(cpu.Gpr[ESP], StackTop);
  }
  {
    SCOPED_TRACE("66 FF 1D d32: 16-bit far CALL through m16:16");
    runAtLowTarget(Cat({{0x66, 0xFF, 0x1D}, Le32(Data)}), StackTop, {}, pointer);
    EXPECT_EQ(MemRead16(StackTop - 4), At(7) & 0xFFFF);
  }
  {
    SCOPED_TRACE("66 CB: 16-bit RETF pops two words");
    runAtLowTarget({0x66, 0xCB}, StackTop - 4, pointer);
    EXPECT_EQ(cpu.Gpr[ESP], StackTop);
  }
  {
    SCOPED_TRACE("66 CA 04 00: 16-bit RETF 4 releases 4 more bytes");
    runAtLowTarget({0x66, 0xCA, 0x04, 0x00}, StackTop - 8, pointer);
    EXPECT_EQ(cpu.Gpr[ESP], StackTop);
  }
}

TEST_F(ControlTest, InterruptReturn) {
  const std::vector<MemBytes> frameIfSet = {{StackTop - 12, Cat({Le32(Target), Le32(0x1B), Le32(0x00200202)})},
                                            {Target, MovEaxMarker}};
  const std::vector<MemBytes> frameIfClear = {{StackTop - 12, Cat({Le32(Target), Le32(0x1B), Le32(0x0003)})},
                                              {Target, MovEaxMarker}};
  // clang-format off
  RunAll({
      {"CF with IF and ID set in the popped flags returns at the target", {0xCF}, {{ESP, StackTop - 12}}, frameIfSet, Target,
       {{ESP, StackTop}}, {}, InitialEflags | FlagCF, InitialEflags},
      {"CF with IF and ID clear goes on at the target", {0xCF}, {{ESP, StackTop - 12}}, frameIfClear, Target + 5,
       {{EAX, 0x11223344}, {ESP, StackTop}}, {}, InitialEflags, 0x00000003},
      {"66 CF pops three words; the flags word leaves ID set", {0x66, 0xCF}, {{ESP, StackTop - 6}},
       {{StackTop - 6, Cat({Le16(0x8100), Le16(0x1B), Le16(0x0A02)})}}, 0x8100, {{ESP, StackTop}}, {},
       InitialEflags, 0x00200A02},
  });
  // clang-format on
}

struct InterruptCase {
  const char* what;
  std::vector<uint8_t> code;
  uint32_t eflags;
  uint32_t eip;  // where the exception leaves EIP
  uint32_t vector;
  uint32_t errorCode;
};

TEST_F(ControlTest, InterruptsRaiseTheExceptionsWindowsGivesUserCode) {
  const uint32_t of = InitialEflags | FlagOF;
  // clang-format off
  const InterruptCase cases[] = {
      {"CC (INT3): a breakpoint at its own byte", {0xCC}, InitialEflags, At(0), VectorBreakpoint, 0},
      {"CD 03: a breakpoint at its last byte, where EIP backs up to", {0xCD, 0x03}, InitialEflags, At(1),
       VectorBreakpoint, 0},
      {"CE (INTO) with OF set: a trap past the instruction", {0xCE}, of, At(1), VectorOverflow, 0},
      {"CD 04: the overflow vector is open to user code too", {0xCD, 0x04}, InitialEflags, At(2), VectorOverflow, 0},
      {"F1 (INT1): a debug trap past the instruction", {0xF1}, InitialEflags, At(1), VectorDebug, 0},
      {"CD 21: a vector closed to user code faults at the INT", {0xCD, 0x21}, InitialEflags, At(0),
       VectorGeneralProtection, 0x21 * 8 + 2},
      {"CD 01: INT 1 by number is closed too", {0xCD, 0x01}, InitialEflags, At(0), VectorGeneralProtection, 0x0A},
      {"3E CD 21: the fault is at the first prefix", {0x3E, 0xCD, 0x21}, InitialEflags, At(0),
       VectorGeneralProtection, 0x10A},
  };
  // clang-format on
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Code(c.code);
    cpu.Eflags = c.eflags;
    StepInstruction(cpu);
    EXPECT_EQ(cpu.Eip, c.eip);
    EXPECT_EQ(cpu.ExceptionVector, c.vector);
    EXPECT_EQ(cpu.ExceptionCode, c.errorCode);
    EXPECT_EQ(cpu.Step, &ExceptionStep);
  }
}

TEST_F(ControlTest, IntoWithOverflowClearEndsLikeAnyInstruction) {
  RunAll({{"CE (INTO) with OF clear", Cat({{0xCE}, MovEaxMarker}), {}, {}, At(1)}});
  EXPECT_EQ(cpu.Step, &StepInstruction);
}

TEST_F(ControlTest, HaltInstallsTheHaltStep) {
  Code({0x66, 0xF4, 0x90});
  EXPECT_EQ(StepInstruction(cpu), 0u);
  EXPECT_EQ(cpu.Eip, At(2));
  EXPECT_EQ(cpu.Step, &HaltStep);
  EXPECT_EQ(cpu.HaltSavedStep, &StepInstruction);
  // Nothing can wake it, so the next step ends the guest instead of waiting.
  EXPECT_EXIT(RunSlice(cpu), testing::ExitedWithCode(ExitGuestHalted), "guest halted");
}

// HLT halts at either operand size.
TEST_F(ControlTest, PlainF4HaltsToo) {
  Code({0xF4});
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(1));
  EXPECT_EQ(cpu.Step, &HaltStep);
}

TEST_F(ControlTest, TrapsAndEscapesEndAfterTheirBytes) {
  // clang-format off
  RunAll({
      {"0F FF n: the service trap ends past its number", Cat({{0x0F, 0xFF}, Le32(0x1234)}), {}, {}, At(6)},
      {"D8 C1: a register-form escape is two bytes", {0xD8, 0xC1}, {}, {}, At(2)},
      {"DD 05 d32: FLD qword [d32]", Cat({{0xDD, 0x05}, Le32(Data)}), {}, {}, At(6)},
      {"D9 44 24 04: FLD dword [ESP+4]", {0xD9, 0x44, 0x24, 0x04}, {{ESP, StackTop - 16}}, {}, At(4)},
      {"DF 2C 8D d32: FILD qword with a scaled index", Cat({{0xDF, 0x2C, 0x8D}, Le32(Data)}), {}, {}, At(7)},
  });
  // clang-format on
}

}  // namespace
