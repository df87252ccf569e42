// Data movement: segment registers, LEA with an override, exchanges, MOV
// moffs, POP to memory, PUSHA/POPA, far pointer loads, the accumulator
// conversions, SALC, XLAT, I/O that does nothing, and BOUND.
#include "cpu/guest_stop.h"
#include "tests/cpu/test_step_data_fixture.h"

namespace {

using MoveTest = DataStepFixture;
using BoundTest = DataStepFixture;

// Steps an x86 interpreter through data-movement instructions and compares the resulting state
// with what each instruction should leave. Most tests hand CheckAll a table whose rows give a
// description, the code bytes, the starting registers and memory, the expected EIP, and then the
// register and memory changes. Cases that need the FS block, a page below 64 KiB or several steps
// are set up by hand and call StepInstruction directly, with Reset between two setups in one test.
// The BOUND tests at the end cover both outcomes: an index in range simply moves on, while one
// outside records an exception in the CPU state.
TEST_F(MoveTest, SegmentRegisters) {
  // clang-format off
  CheckAll({
      {"66 8C D8 MOV AX,DS gives 0 in AX only", {0x66, 0x8C, 0xD8}, {{EAX, 0x12345678}}, {}, At(3),
       {{EAX, 0x12340000}}},
      {"8C D8 MOV EAX,DS clears all 32 bits", {0x8C, 0xD8}, {{EAX, 0x12345678}}, {}, At(2), {{EAX, 0}}},
      {"8C 1B MOV [EBX],DS writes a 16-bit 0", {0x8C, 0x1B}, {{EBX, Data}}, {{Data, {0xFF, 0xFF, 0xFF, 0xFF}}}, At(2),
       {}, {{Data, {0, 0, 0xFF, 0xFF}}}},
      {"8E D8 MOV DS,AX is accepted and changes nothing", {0x8E, 0xD8}, {{EAX, 0x1234}}, {}, At(2)},
      {"1E PUSH DS pushes a 32-bit 0", {0x1E}, {}, {{StackTop - 4, {0xAA, 0xAA, 0xAA, 0xAA}}}, At(1),
       {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(0)}}},
      {"66 1E PUSH DS (16-bit) pushes a word", {0x66, 0x1E}, {}, {{StackTop - 4, {0xAA, 0xAA, 0xAA, 0xAA}}}, At(2),
       {{ESP, StackTop - 2}}, {{StackTop - 2, Le16(0)}}},
      {"0F A0 PUSH FS pushes 0 too", {0x0F, 0xA0}, {}, {{StackTop - 4, {0xAA, 0xAA, 0xAA, 0xAA}}}, At(2),
       {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(0)}}},
      {"1F POP DS pops and discards", {0x1F}, {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(0x2B)}}, At(1),
       {{ESP, StackTop}}},
      {"66 1F POP DS (16-bit) pops a word", {0x66, 0x1F}, {{ESP, StackTop - 4}}, {}, At(2), {{ESP, StackTop - 2}}},
      {"07 POP ES", {0x07}, {{ESP, StackTop - 4}}, {}, At(1), {{ESP, StackTop}}},
      {"0F A9 POP GS", {0x0F, 0xA9}, {{ESP, StackTop - 4}}, {}, At(2), {{ESP, StackTop}}},
      {"66 0F A1 POP FS (16-bit)", {0x66, 0x0F, 0xA1}, {{ESP, StackTop - 4}}, {}, At(3), {{ESP, StackTop - 2}}},
      {"64 8D 43 04 LEA EAX,[FS:EBX+4] adds no segment base", {0x64, 0x8D, 0x43, 0x04}, {{EBX, 0x1000}}, {}, At(4),
       {{EAX, 0x1004}}},
  });
  // clang-format on
}

// Each exchange has to read both operands before it writes either. In the ESP row the starting
// stack pointer is the fixture's StackTop, so EAX ends with StackTop and ESP with 0x1234. The
// 16-bit row gives each register its own upper half, 0xAAAA and 0xBBBB, to show that those halves
// stay put.
TEST_F(MoveTest, Exchanges) {
  // clang-format off
  CheckAll({
      {"87 03 XCHG [EBX],EAX", {0x87, 0x03}, {{EAX, 0x11223344}, {EBX, Data}}, {{Data, Le32(0xAABBCCDD)}}, At(2),
       {{EAX, 0xAABBCCDD}}, {{Data, Le32(0x11223344)}}},
      {"91 XCHG EAX,ECX", {0x91}, {{EAX, 1}, {ECX, 2}}, {}, At(1), {{EAX, 2}, {ECX, 1}}},
      {"94 XCHG EAX,ESP", {0x94}, {{EAX, 0x1234}}, {}, At(1), {{EAX, StackTop}, {ESP, 0x1234}}},
      {"66 92 XCHG AX,DX swaps the low halves", {0x66, 0x92}, {{EAX, 0xAAAA1111}, {EDX, 0xBBBB2222}}, {}, At(2),
       {{EAX, 0xAAAA2222}, {EDX, 0xBBBB1111}}},
      {"90 NOP", {0x90}, {{EAX, 5}}, {}, At(1)},
  });
  // clang-format on
}

// The moffs forms have no ModRM byte: a four-byte address follows the opcode, so the length is 5.
// A 0x66 prefix narrows the data but not the address, which makes it 6. POP [ESP] reads at
// StackTop - 8, raises ESP to StackTop - 4 and only then forms its address, so the value lands one
// slot up. The far loads keep the offset and drop the selector 0x2B, and the 16-bit one leaves the
// upper half of ECX alone.
TEST_F(MoveTest, MoffsAndStackMemory) {
  // clang-format off
  CheckAll({
      {"A1 MOV EAX,[moffs32]", Cat({{0xA1}, Le32(Data + 3)}), {}, {{Data + 3, Le32(0x89ABCDEF)}}, At(5),
       {{EAX, 0x89ABCDEF}}},
      {"A0 MOV AL,[moffs8]", Cat({{0xA0}, Le32(Data)}), {{EAX, 0x11223344}}, {{Data, {0x99}}}, At(5),
       {{EAX, 0x11223399}}},
      {"66 A1 MOV AX,[moffs16]", Cat({{0x66, 0xA1}, Le32(Data)}), {{EAX, 0x11223344}}, {{Data, Le16(0xBEEF)}}, At(6),
       {{EAX, 0x1122BEEF}}},
      {"A3 MOV [moffs32],EAX", Cat({{0xA3}, Le32(Data + 1)}), {{EAX, 0x89ABCDEF}}, {}, At(5), {},
       {{Data + 1, Le32(0x89ABCDEF)}}},
      {"A2 MOV [moffs8],AL", Cat({{0xA2}, Le32(Data)}), {{EAX, 0x11223344}}, {}, At(5), {}, {{Data, {0x44}}}},
      {"66 A3 MOV [moffs16],AX", Cat({{0x66, 0xA3}, Le32(Data)}), {{EAX, 0x11223344}}, {}, At(6), {},
       {{Data, Le16(0x3344)}}},
      {"26 A1 MOV EAX,ES:[moffs32] (base 0)", Cat({{0x26, 0xA1}, Le32(Data)}), {}, {{Data, Le32(7)}}, At(6),
       {{EAX, 7}}},
      {"8F 04 24 POP [ESP] stores at the ESP after the pop", {0x8F, 0x04, 0x24}, {{ESP, StackTop - 8}},
       {{StackTop - 8, Le32(0xDEADBEEF)}}, At(3), {{ESP, StackTop - 4}}, {{StackTop - 4, Le32(0xDEADBEEF)}}},
      {"C5 03 LDS EAX,[EBX] loads the offset", {0xC5, 0x03}, {{EBX, Data}}, {{Data, Cat({Le32(0x12345678), Le16(0x2B)})}},
       At(2), {{EAX, 0x12345678}}},
      {"66 0F B2 0B LSS CX,[EBX] loads the 16-bit offset", {0x66, 0x0F, 0xB2, 0x0B}, {{ECX, 0xFFFFFFFF}, {EBX, Data}},
       {{Data, Cat({Le16(0x5678), Le16(0x2B)})}}, At(4), {{ECX, 0xFFFF5678}}},
  });
  // clang-format on
}

TEST_F(MoveTest, MoffsThroughFs) {
  PutFs(0x18, Le32(0xCAFEF00D));
  // The address 0x18 is an offset into the FS block, so the load finds the value only if the
  // segment base is added to it.
  Code(Cat({{0x64, 0xA1}, Le32(0x18)}));
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0xCAFEF00Du);
  EXPECT_EQ(cpu.Eip, At(6));

  Reset();
  cpu.Gpr[EAX] = 0x55;
  Code(Cat({{0x64, 0xA2}, Le32(0x30)}));
  StepInstruction(cpu);
  // Reads back through the absolute address, which shows that the store added the FS base as well.
  // Only AL, 0x55, is written.
  EXPECT_EQ(MemRead8(FsBase() + 0x30), 0x55u);
}

TEST_F(MoveTest, MoffsWithSixteenBitAddress) {
  // A 16-bit address cannot reach beyond 64 KiB, so the test needs a page down there, which the
  // host may refuse.
  if (!lowPageMapped) GTEST_SKIP() << "no page can be mapped at 0x8000 on this host";
  Put(LowPage + 0x10, Le32(0x01020304));
  // Under 0x67 the address is two bytes long. The two 0x90 bytes after it catch a decoder that
  // still takes four: it would read from 0x90908010 and end at At(6) instead of At(4).
  Code(Cat({{0x67, 0xA1}, Le16(LowPage + 0x10), {0x90, 0x90}}));
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0x01020304u);
  EXPECT_EQ(cpu.Eip, At(4));
}

TEST_F(MoveTest, PushAllAndPopAll) {
  // Indexed by register number. The ESP entry has to be StackTop, because the whole array is
  // copied over the registers and PUSHA then pushes from there.
  const uint32_t values[8] = {0x11111111, 0x22222222, 0x33333333, 0x44444444,
                              StackTop,   0x66666666, 0x77777777, 0x88888888};
  Code({0x60, 0x61});
  std::memcpy(cpu.Gpr, values, sizeof values);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[ESP], StackTop - 32);
  // The lowest address holds EDI, the highest EAX; ESP as it was before.
  for (uint32_t reg = 0; reg < 8; ++reg)
    EXPECT_EQ(MemRead32(StackTop - 4 - 4 * reg), values[reg]) << "slot of register " << reg;

  // Overwrites the registers so that the values checked at the end can only have come from the
  // stack. ESP is left out because POPA reads from where it points.
  for (uint32_t reg = 0; reg < 8; ++reg)
    if (reg != ESP) cpu.Gpr[reg] = 0xDEAD0000 + reg;
  // ESP is register 4, so its slot is StackTop - 4 - 4 * 4 = StackTop - 20.
  MemWrite32(StackTop - 20, 0x0BADF00D);  // a saved ESP that must not be loaded
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(2));
  // For ESP this expects StackTop, reached by moving up 32 bytes past the eight slots and not by
  // loading the altered one.
  for (uint32_t reg = 0; reg < 8; ++reg) EXPECT_EQ(cpu.Gpr[reg], values[reg]) << "register " << reg;
}

// Eight words take 16 bytes, with DI at the lowest address and AX at the highest. The POPA row
// starts each register with an upper half that must survive, and puts 0xBAD in the SP slot: ESP
// must still end at StackTop.
TEST_F(MoveTest, SixteenBitPushAllAndPopAll) {
  // clang-format off
  CheckAll({
      {"66 60 PUSHA pushes the low halves, SP before the first push in fourth place", {0x66, 0x60},
       {{EAX, 0xA0000001}, {ECX, 0xA0000002}, {EDX, 0xA0000003}, {EBX, 0xA0000004}, {EBP, 0xA0000006},
        {ESI, 0xA0000007}, {EDI, 0xA0000008}},
       {}, At(2), {{ESP, StackTop - 16}},
       {{StackTop - 16, Cat({Le16(8), Le16(7), Le16(6), Le16(StackTop), Le16(4), Le16(3), Le16(2), Le16(1)})}}},
      {"66 61 POPA pops the low halves and skips the saved SP", {0x66, 0x61},
       {{EAX, 0xA0000000}, {ECX, 0xB0000000}, {EDX, 0xC0000000}, {EBX, 0xD0000000}, {ESP, StackTop - 16},
        {EBP, 0xE0000000}, {ESI, 0xF0000000}, {EDI, 0x90000000}},
       {{StackTop - 16, Cat({Le16(8), Le16(7), Le16(6), Le16(0xBAD), Le16(4), Le16(3), Le16(2), Le16(1)})}}, At(2),
       {{EAX, 0xA0000001}, {ECX, 0xB0000002}, {EDX, 0xC0000003}, {EBX, 0xD0000004}, {ESP, StackTop},
        {EBP, 0xE0000006}, {ESI, 0xF0000007}, {EDI, 0x90000008}}},
  });
  // clang-format on
}

// The sign cases come in pairs on either side of the sign bit, such as 0x80 and 0x7F for CBW. CWD
// and CDQ write only the D register, and CWD only its low half. The SALC row with CF set passes
// the flags twice, as start and as expected result, because SALC reads CF without changing it. In
// the last XLAT row AL is 0xFF, so the byte is read at Data + 0xFF; a signed AL would read Data -
// 1.
TEST_F(MoveTest, AccumulatorConversions) {
  // clang-format off
  CheckAll({
      {"66 98 CBW of 0x80", {0x66, 0x98}, {{EAX, 0x12345680}}, {}, At(2), {{EAX, 0x1234FF80}}},
      {"66 98 CBW of 0x7F", {0x66, 0x98}, {{EAX, 0x1234567F}}, {}, At(2), {{EAX, 0x1234007F}}},
      {"98 CWDE of 0x8000", {0x98}, {{EAX, 0x12348000}}, {}, At(1), {{EAX, 0xFFFF8000}}},
      {"98 CWDE of 0x7FFF", {0x98}, {{EAX, 0x12347FFF}}, {}, At(1), {{EAX, 0x00007FFF}}},
      {"66 99 CWD of a negative AX", {0x66, 0x99}, {{EAX, 0x00008000}, {EDX, 0x12345678}}, {}, At(2),
       {{EDX, 0x1234FFFF}}},
      {"66 99 CWD of a positive AX", {0x66, 0x99}, {{EAX, 0xFFFF7FFF}, {EDX, 0x1234FFFF}}, {}, At(2),
       {{EDX, 0x12340000}}},
      {"99 CDQ of a negative EAX", {0x99}, {{EAX, 0x80000000}, {EDX, 5}}, {}, At(1), {{EDX, 0xFFFFFFFF}}},
      {"99 CDQ of a positive EAX", {0x99}, {{EAX, 0x7FFFFFFF}, {EDX, 5}}, {}, At(1), {{EDX, 0}}},
      {"D6 SALC with CF set", {0xD6}, {{EAX, 0x12345600}}, {}, At(1), {{EAX, 0x123456FF}}, {},
       InitialEflags | FlagCF, InitialEflags | FlagCF},
      {"D6 SALC with CF clear", {0xD6}, {{EAX, 0x123456AA}}, {}, At(1), {{EAX, 0x12345600}}},
      {"D7 XLAT reads [EBX+AL]", {0xD7}, {{EAX, 0x11223305}, {EBX, Data}}, {{Data + 5, {0x77}}}, At(1),
       {{EAX, 0x11223377}}},
      {"D7 XLAT takes AL unsigned", {0xD7}, {{EAX, 0xFF}, {EBX, Data}}, {{Data + 0xFF, {0x42}}}, At(1),
       {{EAX, 0x42}}},
  });
  // clang-format on
}

TEST_F(MoveTest, XlatThroughFsAndWithSixteenBitAddress) {
  PutFs(0x25, {0x9A});
  Code({0x64, 0xD7});
  // EBX 0x20 plus AL 5 gives offset 0x25 in the FS block, where the byte was put.
  cpu.Gpr[EBX] = 0x20;
  cpu.Gpr[EAX] = 0x05;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0x9Au);

  // By now the FS half has run and been checked, so a skip here leaves out only the 16-bit half.
  if (!lowPageMapped) GTEST_SKIP() << "no page can be mapped at 0x8000 on this host";
  Reset();
  Put(LowPage + 0x10, {0x3C});
  Code({0x67, 0xD7});
  cpu.Gpr[EBX] = 0x12340000 | LowPage;  // only BX counts
  cpu.Gpr[EAX] = 0x10;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 0x3Cu);
}

// Although nothing is transferred, the length must be right: the forms with an immediate port take
// one byte more than the DX forms. IN must also leave EAX as it was instead of filling it with
// some default.
TEST_F(MoveTest, InputAndOutputDoNothing) {
  // clang-format off
  CheckAll({
      {"E4 10 IN AL,0x10", {0xE4, 0x10}, {{EAX, 0x12345678}}, {}, At(2)},
      {"E5 10 IN EAX,0x10", {0xE5, 0x10}, {{EAX, 0x12345678}}, {}, At(2)},
      {"66 E5 10 IN AX,0x10", {0x66, 0xE5, 0x10}, {{EAX, 0x12345678}}, {}, At(3)},
      {"E6 10 OUT 0x10,AL", {0xE6, 0x10}, {{EAX, 0x12345678}}, {}, At(2)},
      {"EC IN AL,DX", {0xEC}, {{EAX, 0x12345678}, {EDX, 0x3F8}}, {}, At(1)},
      {"ED IN EAX,DX", {0xED}, {{EAX, 0x12345678}, {EDX, 0x3F8}}, {}, At(1)},
      {"66 EF OUT DX,AX", {0x66, 0xEF}, {{EAX, 0x12345678}, {EDX, 0x3F8}}, {}, At(2)},
  });
  // clang-format on
}

TEST_F(BoundTest, SixteenBitBoundPassesWithinTheBounds) {
  // The lower bound comes first in memory, then the upper one. 0xFFFB is -5 as a signed word;
  // compared unsigned, the range would be empty and each row that uses it would fail.
  const std::vector<uint8_t> minusFiveToFive = Cat({Le16(0xFFFB), Le16(5)});
  // clang-format off
  CheckAll({
      {"66 62 03 BOUND AX,[EBX]: -1 within -5..5", {0x66, 0x62, 0x03}, {{EAX, 0xFFFF}, {EBX, Data}},
       {{Data, minusFiveToFive}}, At(3)},
      {"66 62 03: the lower bound itself passes", {0x66, 0x62, 0x03}, {{EAX, 0xFFFB}, {EBX, Data}},
       {{Data, minusFiveToFive}}, At(3)},
      {"66 62 03: the upper bound itself passes", {0x66, 0x62, 0x03}, {{EAX, 5}, {EBX, Data}},
       {{Data, minusFiveToFive}}, At(3)},
      {"66 62 03: the index is AX alone", {0x66, 0x62, 0x03}, {{EAX, 0x70000002}, {EBX, Data}},
       {{Data, minusFiveToFive}}, At(3)},
      {"62 03 BOUND EAX,[EBX] (32-bit) does nothing", {0x62, 0x03}, {{EAX, 100}, {EBX, Data}}, {}, At(2)},
  });
  // clang-format on
}

TEST_F(BoundTest, SixteenBitBoundOutsideRecordsVectorFive) {
  struct Failing {
    const char* what;
    uint32_t index;
  };
  // The index compares as a signed word, so 0xFFFF is -1 and fails against the lower bound, while
  // 0x7FFF is the largest positive value and fails against the upper one.
  const Failing cases[] = {{"-1 below 0..5", 0xFFFF}, {"6 above 0..5", 6}, {"0x7FFF above 0..5", 0x7FFF}};
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.what);
    // A failing BOUND changes EIP, the exception fields and cpu.Step, so each case starts afresh.
    Reset();
    Code({0x3E, 0x66, 0x62, 0x03});  // a prefix first: EIP goes back to it
    Put(Data, Cat({Le16(0), Le16(5)}));
    cpu.Gpr[EAX] = c.index;
    cpu.Gpr[EBX] = Data;
    // A value no vector has, so that the check below passes only if this step recorded the vector
    // itself.
    cpu.ExceptionVector = 0xFFFFFFFF;
    EXPECT_EQ(StepInstruction(cpu), 0u);
    EXPECT_EQ(cpu.Eip, At(0));
    EXPECT_EQ(cpu.ExceptionVector, VectorBoundRange);
    EXPECT_EQ(cpu.ExceptionCode, 0u);
    // The step only records the exception and points cpu.Step at ExceptionStep. As the checks
    // below show, it pushes nothing on the guest stack and leaves the index and the flags alone.
    EXPECT_EQ(cpu.Step, &ExceptionStep);
    EXPECT_EQ(cpu.Gpr[EAX], c.index);
    EXPECT_EQ(cpu.Gpr[ESP], StackTop);
    EXPECT_EQ(cpu.Eflags, InitialEflags);
    EXPECT_EQ(LazyFlags.Kind, FlagsCurrent);
  }
}

}  // namespace
