// MOVS, LODS, STOS, SCAS, CMPS, INS and OUTS: element sizes, direction,
// REP chunking and resumption, the REP kinds of SCAS and CMPS, 16-bit
// addressing and the source override.
#include "tests/cpu/test_step_data_fixture.h"

namespace {

using StringTest = DataStepFixture;

constexpr uint32_t Src = Data;
constexpr uint32_t Dst = Data + 0x100;
constexpr uint32_t Df = InitialEflags | FlagDF;
// CMP of equal values: ZF and PF (of the byte 0).
constexpr uint32_t Equal = InitialEflags | FlagZF | FlagPF;

TEST_F(StringTest, SingleElements) {
  // clang-format off
  CheckAll({
      {"A4 MOVSB", {0xA4}, {{ESI, Src}, {EDI, Dst}}, {{Src, {0x5A}}}, At(1), {{ESI, Src + 1}, {EDI, Dst + 1}},
       {{Dst, {0x5A}}}},
      {"66 A5 MOVSW", {0x66, 0xA5}, {{ESI, Src}, {EDI, Dst}}, {{Src, {1, 2, 3}}}, At(2),
       {{ESI, Src + 2}, {EDI, Dst + 2}}, {{Dst, {1, 2}}}},
      {"A5 MOVSD", {0xA5}, {{ESI, Src}, {EDI, Dst}}, {{Src, {1, 2, 3, 4, 5}}}, At(1),
       {{ESI, Src + 4}, {EDI, Dst + 4}}, {{Dst, {1, 2, 3, 4}}}},
      {"A5 MOVSD with DF set moves ESI and EDI down by 4", {0xA5}, {{ESI, Src + 0x10}, {EDI, Dst + 0x10}},
       {{Src + 0x10, {1, 2, 3, 4}}}, At(1), {{ESI, Src + 0xC}, {EDI, Dst + 0xC}}, {{Dst + 0x10, {1, 2, 3, 4}}}, Df,
       Df},
      {"AC LODSB keeps the rest of EAX", {0xAC}, {{EAX, 0x11223344}, {ESI, Src}}, {{Src, {0x99}}}, At(1),
       {{EAX, 0x11223399}, {ESI, Src + 1}}},
      {"66 AD LODSW", {0x66, 0xAD}, {{EAX, 0x11223344}, {ESI, Src}}, {{Src, {0x99, 0x88}}}, At(2),
       {{EAX, 0x11228899}, {ESI, Src + 2}}},
      {"AD LODSD with DF set", {0xAD}, {{ESI, Src + 8}}, {{Src + 8, Le32(0xDEADBEEF)}}, At(1),
       {{EAX, 0xDEADBEEF}, {ESI, Src + 4}}, {}, Df, Df},
      {"AA STOSB", {0xAA}, {{EAX, 0x11223344}, {EDI, Dst}}, {}, At(1), {{EDI, Dst + 1}}, {{Dst, {0x44}}}},
      {"66 AB STOSW with DF set", {0x66, 0xAB}, {{EAX, 0x11223344}, {EDI, Dst}}, {}, At(2), {{EDI, Dst - 2}},
       {{Dst, {0x44, 0x33}}}, Df, Df},
      {"AB STOSD", {0xAB}, {{EAX, 0x11223344}, {EDI, Dst}}, {}, At(1), {{EDI, Dst + 4}}, {{Dst, Le32(0x11223344)}}},
  });
  // clang-format on
}

// Without REP, SCAS and CMPS still lower RepChunk by one.
TEST_F(StringTest, SingleComparisons) {
  // 0x01 - 0x02 = 0xFF: borrow, sign, auxiliary borrow, even parity.
  const uint32_t below = InitialEflags | FlagCF | FlagSF | FlagAF | FlagPF;
  // clang-format off
  CheckAll({
      {"AE SCASB equal", {0xAE}, {{EAX, 0x41}, {EDI, Dst}}, {{Dst, {0x41}}}, At(1), {{EDI, Dst + 1}}, {},
       InitialEflags, Equal, 5, 4},
      {"AE SCASB below", {0xAE}, {{EAX, 0x01}, {EDI, Dst}}, {{Dst, {0x02}}}, At(1), {{EDI, Dst + 1}}, {},
       InitialEflags, below, 5, 4},
      {"66 AF SCASW compares AX only", {0x66, 0xAF}, {{EAX, 0xFFFF0001}, {EDI, Dst}}, {{Dst, Le16(0x0002)}}, At(2),
       {{EDI, Dst + 2}}, {}, InitialEflags, below, 0, 0xFFFFFFFF},
      {"AF SCASD with DF set", {0xAF}, {{EAX, 0x80000000}, {EDI, Dst}}, {{Dst, Le32(0x80000000)}}, At(1),
       {{EDI, Dst - 4}}, {}, Df, Df | FlagZF | FlagPF, 1, 0},
      {"A6 CMPSB compares source minus destination", {0xA6}, {{ESI, Src}, {EDI, Dst}}, {{Src, {1}}, {Dst, {2}}},
       At(1), {{ESI, Src + 1}, {EDI, Dst + 1}}, {}, InitialEflags, below, 3, 2},
      {"A7 CMPSD equal", {0xA7}, {{ESI, Src}, {EDI, Dst}}, {{Src, Le32(0x12345678)}, {Dst, Le32(0x12345678)}},
       At(1), {{ESI, Src + 4}, {EDI, Dst + 4}}, {}, InitialEflags, Equal, 3, 2},
      // 0x7FFF - 0xFFFF as words: borrow, and a signed overflow.
      {"66 A7 CMPSW overflowing", {0x66, 0xA7}, {{ESI, Src}, {EDI, Dst}}, {{Src, Le16(0x7FFF)}, {Dst, Le16(0xFFFF)}},
       At(2), {{ESI, Src + 2}, {EDI, Dst + 2}}, {}, InitialEflags,
       InitialEflags | FlagCF | FlagOF | FlagSF | FlagPF, 3, 2},
  });
  // clang-format on
}

TEST_F(StringTest, RepeatedComparisons) {
  const std::vector<uint8_t> ten = {9, 8, 0x41, 7, 6, 5, 4, 3, 2, 1};
  const std::vector<uint8_t> abcd = {'a', 'b', 'c', 'd'};
  const uint32_t flags = InitialEflags | FlagCF | FlagSF;  // must survive a count of 0
  // clang-format off
  CheckAll({
      {"F2 AE REPNE SCASB stops at the third byte", {0xF2, 0xAE}, {{EAX, 0x41}, {ECX, 10}, {EDI, Dst}},
       {{Dst, ten}}, At(2), {{ECX, 7}, {EDI, Dst + 3}}, {}, InitialEflags, Equal, 0, 0xFFFFFFFE},
      {"F2 AE REPNE SCASB without a match runs the count out", {0xF2, 0xAE}, {{EAX, 0x42}, {ECX, 3}, {EDI, Dst}},
       {{Dst, ten}}, At(2), {{ECX, 0}, {EDI, Dst + 3}}, {}, InitialEflags, InitialEflags, 10, 8},
      {"F3 AE REPE SCASB stops at the first difference", {0xF3, 0xAE}, {{EAX, 9}, {ECX, 10}, {EDI, Dst}},
       {{Dst, ten}}, At(2), {{ECX, 8}, {EDI, Dst + 2}}, {}, InitialEflags, InitialEflags, 0, 0xFFFFFFFF},
      {"F3 A6 REPE CMPSB over two equal strings", {0xF3, 0xA6}, {{ECX, 4}, {ESI, Src}, {EDI, Dst}},
       {{Src, abcd}, {Dst, abcd}}, At(2), {{ECX, 0}, {ESI, Src + 4}, {EDI, Dst + 4}}, {}, InitialEflags, Equal, 0,
       0xFFFFFFFD},
      {"F3 A6 REPE CMPSB stops after the second byte", {0xF3, 0xA6}, {{ECX, 4}, {ESI, Src}, {EDI, Dst}},
       {{Src, abcd}, {Dst, {'a', 'x', 'c', 'd'}}}, At(2), {{ECX, 2}, {ESI, Src + 2}, {EDI, Dst + 2}}, {},
       InitialEflags, InitialEflags | FlagCF | FlagSF | FlagAF, 0, 0xFFFFFFFF},
      {"F2 A7 REPNE CMPSD stops at the first equal pair", {0xF2, 0xA7}, {{ECX, 5}, {ESI, Src}, {EDI, Dst}},
       {{Src, Cat({Le32(1), Le32(2)})}, {Dst, Cat({Le32(3), Le32(2)})}}, At(2),
       {{ECX, 3}, {ESI, Src + 8}, {EDI, Dst + 8}}, {}, InitialEflags, Equal, 7, 6},
      // A chunk never cuts a comparison: the count runs out within one call.
      {"F3 A6 REPE CMPSB with ECX 6 and RepChunk 0 runs whole", {0xF3, 0xA6}, {{ECX, 6}, {ESI, Src}, {EDI, Dst}}, {},
       At(2), {{ECX, 0}, {ESI, Src + 6}, {EDI, Dst + 6}}, {}, InitialEflags, Equal, 0, 0xFFFFFFFB},
      {"F2 AE REPNE SCASB with ECX 0 changes no flag", {0xF2, 0xAE}, {{EAX, 0x41}, {EDI, Dst}}, {{Dst, ten}}, At(2),
       {}, {}, flags, flags, 0, 1},
      {"F3 A7 REPE CMPSD with ECX 0 changes no flag", {0xF3, 0xA7}, {{ESI, Src}, {EDI, Dst}}, {}, At(2), {}, {},
       flags, flags, 0, 1},
  });
  // clang-format on
}

TEST_F(StringTest, RepeatedMovesAndStores) {
  const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
  // clang-format off
  CheckAll({
      {"F3 AB REP STOSD with ECX 0 writes nothing", {0xF3, 0xAB}, {{EAX, 0x11223344}, {EDI, Dst}}, {}, At(2), {}, {},
       InitialEflags | FlagZF, InitialEflags | FlagZF, 0, 1},
      {"F3 A4 REP MOVSB within the chunk runs whole", {0xF3, 0xA4}, {{ECX, 5}, {ESI, Src}, {EDI, Dst}},
       {{Src, five}}, At(2), {{ECX, 0}, {ESI, Src + 5}, {EDI, Dst + 5}}, {{Dst, five}}, InitialEflags,
       InitialEflags, 10, 11},
      {"F3 A4 REP MOVSB with ECX equal to the new chunk runs whole", {0xF3, 0xA4},
       {{ECX, 3}, {ESI, Src}, {EDI, Dst}}, {{Src, five}}, At(2), {{ECX, 0}, {ESI, Src + 3}, {EDI, Dst + 3}},
       {{Dst, {1, 2, 3}}}, InitialEflags, InitialEflags, 2, 3},
      {"F3 A4 REP MOVSB above the chunk does a chunk and resumes", {0xF3, 0xA4},
       {{ECX, 4}, {ESI, Src}, {EDI, Dst}}, {{Src, five}}, At(0), {{ECX, 1}, {ESI, Src + 3}, {EDI, Dst + 3}},
       {{Dst, {1, 2, 3}}}, InitialEflags, InitialEflags, 2, 0},
      {"66 F3 A5 REP MOVSW resumes at the first prefix", {0x66, 0xF3, 0xA5}, {{ECX, 3}, {ESI, Src}, {EDI, Dst}},
       {{Src, five}}, At(0), {{ECX, 2}, {ESI, Src + 2}, {EDI, Dst + 2}}, {{Dst, {1, 2}}}},
      {"F2 AB REPNE STOSD repeats like REP", {0xF2, 0xAB}, {{EAX, 0xA1B2C3D4}, {ECX, 2}, {EDI, Dst}}, {}, At(2),
       {{ECX, 0}, {EDI, Dst + 8}}, {{Dst, Cat({Le32(0xA1B2C3D4), Le32(0xA1B2C3D4)})}}, InitialEflags,
       InitialEflags, 4, 5},
      {"F3 AA REP STOSB with DF set fills downwards", {0xF3, 0xAA}, {{EAX, 0x77}, {ECX, 3}, {EDI, Dst + 2}}, {},
       At(2), {{ECX, 0}, {EDI, Dst - 1}}, {{Dst, {0x77, 0x77, 0x77}}}, Df, Df, 9, 10},
      {"F3 AD REP LODSD leaves the last element", {0xF3, 0xAD}, {{ECX, 2}, {ESI, Src}},
       {{Src, Cat({Le32(0x11111111), Le32(0x22222222)})}}, At(2), {{EAX, 0x22222222}, {ECX, 0}, {ESI, Src + 8}}, {},
       InitialEflags, InitialEflags, 1, 2},
      // Overlapping moves go element by element, as on the CPU: a forward
      // copy one byte up smears the first byte along.
      {"F3 A4 REP MOVSB onto itself one byte up", {0xF3, 0xA4}, {{ECX, 4}, {ESI, Src}, {EDI, Src + 1}},
       {{Src, five}}, At(2), {{ECX, 0}, {ESI, Src + 4}, {EDI, Src + 5}}, {{Src, {1, 1, 1, 1, 1}}}, InitialEflags,
       InitialEflags, 8, 9},
      {"F3 A5 REP MOVSD with DF set, overlapping downwards copy", {0xF3, 0xA5},
       {{ECX, 2}, {ESI, Src + 4}, {EDI, Src + 6}}, {{Src, {1, 2, 3, 4, 5, 6, 7, 8}}}, At(2),
       {{ECX, 0}, {ESI, Src - 4}, {EDI, Src - 2}}, {{Src + 2, {1, 2, 3, 4, 5, 6, 7, 8}}}, Df, Df, 8, 9},
      // A dword move two bytes up reads back half of the dword it has just
      // written, which a block copy would not.
      {"F3 A5 REP MOVSD onto itself two bytes up", {0xF3, 0xA5}, {{ECX, 2}, {ESI, Src}, {EDI, Src + 2}},
       {{Src, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, At(2), {{ECX, 0}, {ESI, Src + 8}, {EDI, Src + 10}},
       {{Src, {1, 2, 1, 2, 3, 4, 3, 4, 7, 8}}}, InitialEflags, InitialEflags, 8, 9},
      {"F3 A4 REP MOVSB onto itself one byte down", {0xF3, 0xA4}, {{ECX, 4}, {ESI, Src + 1}, {EDI, Src}},
       {{Src, five}}, At(2), {{ECX, 0}, {ESI, Src + 5}, {EDI, Src + 4}}, {{Src, {2, 3, 4, 5, 5}}}, InitialEflags,
       InitialEflags, 8, 9},
      {"66 F3 AB REP STOSW fills words", {0x66, 0xF3, 0xAB}, {{EAX, 0x1234BEEF}, {ECX, 3}, {EDI, Dst}}, {}, At(3),
       {{ECX, 0}, {EDI, Dst + 6}}, {{Dst, {0xEF, 0xBE, 0xEF, 0xBE, 0xEF, 0xBE, 0}}}, InitialEflags, InitialEflags, 4,
       5},
  });
  // clang-format on
}

TEST_F(StringTest, RepMovsOverFiveCalls) {
  const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
  Code({0xF3, 0xA4, 0x90});
  Put(Src, five);
  cpu.Gpr[ECX] = 5;
  cpu.Gpr[ESI] = Src;
  cpu.Gpr[EDI] = Dst;
  RepChunk = 0;
  for (uint32_t call = 1; call <= 4; ++call) {
    SCOPED_TRACE(testing::Message() << "call " << call);
    StepInstruction(cpu);
    EXPECT_EQ(cpu.Gpr[ECX], 5 - call);
    EXPECT_EQ(cpu.Eip, At(0));
    EXPECT_EQ(RepChunk, 0u);
    EXPECT_EQ(Bytes(Dst, 5),
              Cat({std::vector<uint8_t>(five.begin(), five.begin() + call), std::vector<uint8_t>(5 - call, 0)}));
  }
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[ECX], 0u);
  EXPECT_EQ(cpu.Eip, At(2));
  EXPECT_EQ(RepChunk, 1u);
  EXPECT_EQ(Bytes(Dst, 5), five);
  EXPECT_EQ(cpu.Gpr[ESI], Src + 5);
  EXPECT_EQ(cpu.Gpr[EDI], Dst + 5);
}

// SCAS and CMPS can leave RepChunk wrapped to a huge value; a following REP
// MOVS then runs whole, as it must rather than resume for ever.
TEST_F(StringTest, WrappedChunkLetsRepMovsRunWhole) {
  Code({0xF3, 0xA6, 0xF3, 0xA4});
  cpu.Gpr[ECX] = 3;
  cpu.Gpr[ESI] = Src;
  cpu.Gpr[EDI] = Dst;
  RepChunk = 0;
  StepInstruction(cpu);  // REPE CMPSB over zeros: three decrements after one increment
  EXPECT_EQ(RepChunk, 0xFFFFFFFEu);
  cpu.Gpr[ECX] = 200;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(4));
  EXPECT_EQ(cpu.Gpr[ECX], 0u);
  EXPECT_EQ(RepChunk, 0xFFFFFFFFu);
}

// INS and OUTS move no data; with REP the whole count is done at once.
TEST_F(StringTest, InputAndOutputStrings) {
  // clang-format off
  CheckAll({
      {"6C INSB writes nothing and leaves EDI", {0x6C}, {{EDI, Dst}}, {}, At(1)},
      {"6D INSD", {0x6D}, {{EDI, Dst}}, {}, At(1)},
      {"6E OUTSB leaves ESI", {0x6E}, {{ESI, Src}}, {}, At(1)},
      {"66 6F OUTSW", {0x66, 0x6F}, {{ESI, Src}}, {}, At(2)},
      {"F3 6C REP INSB with a count above the chunk ends in one step", {0xF3, 0x6C}, {{ECX, 5}, {EDI, Dst}}, {},
       At(2), {{ECX, 0}}, {}, InitialEflags, InitialEflags, 0, 1},
      {"F3 6F REP OUTSD with a large count ends in one step", {0xF3, 0x6F}, {{ECX, 0x10000000}, {ESI, Src}}, {},
       At(2), {{ECX, 0}}, {}, InitialEflags, InitialEflags, 3, 4},
      {"67 F3 6E REP OUTSB clears CX only", {0x67, 0xF3, 0x6E}, {{ECX, 0x00030005}}, {}, At(3), {{ECX, 0x00030000}},
       {}, InitialEflags, InitialEflags, 0, 1},
  });
  // clang-format on
}

// The destination is always ES (base 0); the override reaches the source.
TEST_F(StringTest, OverrideReachesTheSourceOnly) {
  // clang-format off
  CheckAll({
      {"64 AA STOSB with FS still stores through ES", {0x64, 0xAA}, {{EAX, 0x5A}, {EDI, Dst}}, {}, At(2),
       {{EDI, Dst + 1}}, {{Dst, {0x5A}}}},
      {"64 AE SCASB with FS still reads through ES", {0x64, 0xAE}, {{EAX, 0x33}, {EDI, Dst}}, {{Dst, {0x33}}}, At(2),
       {{EDI, Dst + 1}}, {}, InitialEflags, Equal, 0, 0xFFFFFFFF},
      {"26 AC LODSB with ES reads at ESI (base 0)", {0x26, 0xAC}, {{ESI, Src}}, {{Src, {0x66}}}, At(2),
       {{EAX, 0x66}, {ESI, Src + 1}}},
  });
  // clang-format on

  Reset();
  PutFs(0x10, {0xA1, 0xA2, 0xA3, 0xA4});
  Code({0x64, 0xA5});  // MOVSD FS:[ESI] to ES:[EDI]
  cpu.Gpr[ESI] = 0x10;
  cpu.Gpr[EDI] = Dst;
  StepInstruction(cpu);
  EXPECT_EQ(Bytes(Dst, 4), (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4}));
  EXPECT_EQ(cpu.Gpr[ESI], 0x14u);
  EXPECT_EQ(cpu.Gpr[EDI], Dst + 4);

  Reset();
  PutFs(0x20, {7, 8});
  Code({0x64, 0xA6});  // CMPSB FS:[ESI] with ES:[EDI]
  cpu.Gpr[ESI] = 0x20;
  cpu.Gpr[EDI] = Dst;
  Put(Dst, {7});
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eflags, Equal);
}

// Each resumed chunk is decoded again from its first prefix, so the
// override and the REP prefix hold on every call.
TEST_F(StringTest, ResumptionKeepsThePrefixes) {
  Reset();
  PutFs(0x40, {0x31, 0x32, 0x33});
  Code({0x64, 0xF3, 0xA4});
  cpu.Gpr[ECX] = 3;
  cpu.Gpr[ESI] = 0x40;
  cpu.Gpr[EDI] = Dst;
  RepChunk = 0;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(0));
  EXPECT_EQ(cpu.Gpr[ECX], 2u);
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(0));
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(3));
  EXPECT_EQ(cpu.Gpr[ECX], 0u);
  EXPECT_EQ(cpu.Gpr[ESI], 0x43u);
  EXPECT_EQ(Bytes(Dst, 3), (std::vector<uint8_t>{0x31, 0x32, 0x33}));
}

// Under 0x67 the indexes and the counter are 16 bits and wrap there; the
// upper halves stay.
TEST_F(StringTest, SixteenBitAddressing) {
  // clang-format off
  CheckAll({
      {"67 F3 AA REP STOSB with CX 0 and a non-zero upper half writes nothing", {0x67, 0xF3, 0xAA},
       {{ECX, 0x00010000}, {EDI, Dst}}, {}, At(3), {}, {}, InitialEflags, InitialEflags, 0, 1},
      {"67 F3 A6 REPE CMPSB with CX 0 compares nothing", {0x67, 0xF3, 0xA6}, {{ECX, 0x00050000}}, {}, At(3), {}, {},
       InitialEflags, InitialEflags, 0, 1},
  });
  // clang-format on

  // Downwards from SI 0 through the FS block: SI wraps to 0xFFFF.
  Reset();
  PutFs(0, {0x5C});
  Code({0x64, 0x67, 0xAC});
  cpu.Gpr[ESI] = 0x12340000;
  cpu.Eflags = Df;
  cpu.DirectionStep = -1;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX] & 0xFF, 0x5Cu);
  EXPECT_EQ(cpu.Gpr[ESI], 0x1234FFFFu);

  // A chunked REP LODS under 0x67: the 16-bit counter in ECX's low half.
  Reset();
  PutFs(0, {1, 2, 3, 4});
  Code({0x64, 0x67, 0xF3, 0xAC});
  cpu.Gpr[ECX] = 0x00050002;
  cpu.Gpr[ESI] = 0xABCD0001;
  RepChunk = 7;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, At(4));
  EXPECT_EQ(cpu.Gpr[ECX], 0x00050000u);
  EXPECT_EQ(cpu.Gpr[ESI], 0xABCD0003u);
  EXPECT_EQ(cpu.Gpr[EAX] & 0xFF, 3u);
}

// Upwards from SI 0xFFFF, which needs a page at 0xF000.
TEST_F(StringTest, SixteenBitIndexWrapsUpwards) {
  constexpr uint32_t WrapPage = 0xF000;
  void* page = VirtualAlloc(GuestPointer(WrapPage), 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (page != GuestPointer(WrapPage)) {
    if (page != nullptr) VirtualFree(page, 0, MEM_RELEASE);
    GTEST_SKIP() << "no page can be mapped at 0xF000 on this host";
  }
  Put(0xFFFF, {0x6B});
  Code({0x67, 0xA4});  // MOVSB from DS:SI to ES:DI
  cpu.Gpr[ESI] = 0x0012FFFF;
  cpu.Gpr[EDI] = 0x0034F800;
  StepInstruction(cpu);
  EXPECT_EQ(MemRead8(0xF800), 0x6Bu);
  EXPECT_EQ(cpu.Gpr[ESI], 0x00120000u);
  EXPECT_EQ(cpu.Gpr[EDI], 0x0034F801u);
  VirtualFree(GuestPointer(WrapPage), 0, MEM_RELEASE);
}

}  // namespace
