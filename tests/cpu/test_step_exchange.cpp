// CMPXCHG, CMPXCHG8B and XADD: both outcomes of the comparison at every
// width, register and memory destinations, the flags of the compare or the
// add, and the destination written back when the comparison fails.
#include "cpu/guest_stop.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t F = InitialEflags;
const std::vector<uint8_t> DataAt = Le32(Data);  // a disp32 naming the data

using ExchangeTest = StepFixture;

// ModRM bytes of the cases: register forms name rm, then reg.
constexpr uint8_t EcxEbx = 0xD9;     // 11 011 001: r/m ECX (CL, CX), reg EBX (BL, BX)
constexpr uint8_t AhBl = 0xDC;       // 11 011 100: r/m AH in 8 bits, reg BL
constexpr uint8_t EaxEcx = 0xC8;     // 11 001 000: r/m EAX itself, reg ECX
constexpr uint8_t EcxEcx = 0xC9;     // 11 001 001: r/m and reg both ECX
constexpr uint8_t MemoryEbx = 0x1D;  // 00 011 101: [disp32], reg EBX

TEST_F(ExchangeTest, CompareExchangeFlagsAreThoseOfCmpAccumulatorDestination) {
  // clang-format off
  RunAll({
      {"0F B1 D9: CMPXCHG ECX,EBX, equal: ECX takes EBX, ZF", {0x0F, 0xB1, EcxEbx},
       {{EAX, 5}, {ECX, 5}, {EBX, 7}}, {}, At(3), {{ECX, 7}}, {}, F, F | FlagZF | FlagPF},
      {"0F B1 D9: CMPXCHG ECX,EBX, not equal: EAX takes ECX, ZF clear", {0x0F, 0xB1, EcxEbx},
       {{EAX, 5}, {ECX, 3}, {EBX, 7}}, {}, At(3), {{EAX, 3}}, {}, F | FlagZF, F},
      {"0F B1 D9: 3 against 5 borrows: CF SF AF as CMP 3,5", {0x0F, 0xB1, EcxEbx},
       {{EAX, 3}, {ECX, 5}, {EBX, 7}}, {}, At(3), {{EAX, 5}}, {}, F, F | FlagCF | FlagSF | FlagAF},
      {"0F B1 C8: CMPXCHG EAX,ECX compares EAX with itself: always equal", {0x0F, 0xB1, EaxEcx},
       {{EAX, 9}, {ECX, 4}}, {}, At(3), {{EAX, 4}}, {}, F, F | FlagZF | FlagPF},
      {"0F B1 1D: CMPXCHG [Data],EBX, equal: the memory takes EBX", Cat({{0x0F, 0xB1, MemoryEbx}, DataAt}),
       {{EAX, 0x11223344}, {EBX, 0xAABBCCDD}}, {{Data, {0x44, 0x33, 0x22, 0x11}}}, At(7), {},
       {{Data, {0xDD, 0xCC, 0xBB, 0xAA}}}, F, F | FlagZF | FlagPF},
      {"0F B1 1D: CMPXCHG [Data],EBX, not equal: EAX takes the memory, which keeps its value",
       Cat({{0x0F, 0xB1, MemoryEbx}, DataAt}), {{EAX, 0x11223345}, {EBX, 0xAABBCCDD}},
       {{Data, {0x44, 0x33, 0x22, 0x11}}}, At(7), {{EAX, 0x11223344}}, {}, F, F},
      {"0F B0 D9: CMPXCHG CL,BL, equal: only CL changes", {0x0F, 0xB0, EcxEbx},
       {{EAX, 0xAABBCC80}, {ECX, 0x11111180}, {EBX, 0x22}}, {}, At(3), {{ECX, 0x11111122}}, {}, F,
       F | FlagZF | FlagPF},
      {"0F B0 DC: CMPXCHG AH,BL, not equal: AL takes AH; CMP 0x01,0x7F", {0x0F, 0xB0, AhBl},
       {{EAX, 0x00007F01}, {EBX, 0x22}}, {}, At(3), {{EAX, 0x00007F7F}}, {}, F,
       F | FlagCF | FlagSF | FlagAF | FlagPF},
      {"0F B0 1D: CMPXCHG [Data],BL, not equal: one byte compared, AL loaded", Cat({{0x0F, 0xB0, MemoryEbx}, DataAt}),
       {{EAX, 0x12345601}, {EBX, 0x99}}, {{Data, {0x02, 0x77}}}, At(7), {{EAX, 0x12345602}}, {}, F,
       F | FlagCF | FlagSF | FlagAF | FlagPF},
      {"66 0F B1 1D: CMPXCHG [Data],BX, equal: two bytes written", Cat({{0x66, 0x0F, 0xB1, MemoryEbx}, DataAt}),
       {{EAX, 0xFFFF1234}, {EBX, 0x5678}}, {{Data, {0x34, 0x12, 0xFF}}}, At(8), {}, {{Data, {0x78, 0x56, 0xFF}}}, F,
       F | FlagZF | FlagPF},
      {"66 0F B1 D9: CMPXCHG CX,BX, not equal: AX takes CX, the upper half stays; CMP 1,0x8000 overflows",
       {0x66, 0x0F, 0xB1, EcxEbx}, {{EAX, 0xAAAA0001}, {ECX, 0xBBBB8000}, {EBX, 0x1111}}, {}, At(4),
       {{EAX, 0xAAAA8000}}, {}, F, F | FlagCF | FlagSF | FlagOF},
  });
  // clang-format on
}

TEST_F(ExchangeTest, ExchangeAddSetsTheFlagsOfTheSum) {
  // clang-format off
  RunAll({
      {"0F C1 D9: XADD ECX,EBX: EBX takes the old ECX, ECX the sum", {0x0F, 0xC1, EcxEbx},
       {{ECX, 0x80000000}, {EBX, 0x80000001}}, {}, At(3), {{ECX, 1}, {EBX, 0x80000000}}, {}, F,
       F | FlagCF | FlagOF},
      {"0F C1 C9: XADD ECX,ECX: one register for both keeps the sum", {0x0F, 0xC1, EcxEcx}, {{ECX, 0x21}}, {},
       At(3), {{ECX, 0x42}}, {}, F, F | FlagPF},
      {"0F C0 E4: XADD AH,AH", {0x0F, 0xC0, 0xE4}, {{EAX, 0x00004001}}, {}, At(3), {{EAX, 0x00008001}}, {}, F,
       F | FlagSF | FlagOF},
      {"0F C0 C4: XADD AH,AL are two registers", {0x0F, 0xC0, 0xC4}, {{EAX, 0x00000302}}, {}, At(3),
       {{EAX, 0x00000503}}, {}, F, F | FlagPF},
      {"0F C1 1D: XADD [Data],EBX", Cat({{0x0F, 0xC1, MemoryEbx}, DataAt}), {{EBX, 0xFFFFFFFF}},
       {{Data, {0x01, 0, 0, 0}}}, At(7), {{EBX, 1}}, {{Data, {0, 0, 0, 0}}}, F,
       F | FlagCF | FlagPF | FlagAF | FlagZF},
      {"0F C0 DC: XADD AH,BL: 0x7F + 0x01 overflows into the sign", {0x0F, 0xC0, AhBl},
       {{EAX, 0x12347F56}, {EBX, 0xAAAAAA01}}, {}, At(3), {{EAX, 0x12348056}, {EBX, 0xAAAAAA7F}}, {}, F,
       F | FlagAF | FlagSF | FlagOF},
      {"0F C0 1D: XADD [Data],BL writes one byte", Cat({{0x0F, 0xC0, MemoryEbx}, DataAt}), {{EBX, 0x10}},
       {{Data, {0xF0, 0x77}}}, At(7), {{EBX, 0xF0}}, {{Data, {0x00, 0x77}}}, F,
       F | FlagCF | FlagPF | FlagZF},
      {"66 0F C1 D9: XADD CX,BX keeps both upper halves", {0x66, 0x0F, 0xC1, EcxEbx},
       {{ECX, 0x1111FFFF}, {EBX, 0x22220002}}, {}, At(4), {{ECX, 0x11110001}, {EBX, 0x2222FFFF}}, {}, F,
       F | FlagCF | FlagAF},
  });
  // clang-format on
}

TEST_F(ExchangeTest, CompareExchange8BytesChangesOnlyZf) {
  const uint32_t others = F | FlagCF | FlagPF | FlagAF | FlagSF | FlagOF;
  const std::vector<uint8_t> quad = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // clang-format off
  RunAll({
      {"0F C7 0D: CMPXCHG8B [Data], equal: ECX:EBX stored, ZF set, the other flags kept",
       Cat({{0x0F, 0xC7, 0x0D}, DataAt}),
       {{EAX, 0x44332211}, {EDX, 0x88776655}, {EBX, 0xDDCCBBAA}, {ECX, 0x01020304}}, {{Data, quad}}, At(7), {},
       {{Data, {0xAA, 0xBB, 0xCC, 0xDD, 0x04, 0x03, 0x02, 0x01}}}, others, others | FlagZF},
      {"0F C7 0D: CMPXCHG8B [Data], high half differs: EDX:EAX loaded, ZF clear",
       Cat({{0x0F, 0xC7, 0x0D}, DataAt}), {{EAX, 0x44332211}, {EDX, 0}, {EBX, 1}, {ECX, 2}}, {{Data, quad}},
       At(7), {{EAX, 0x44332211}, {EDX, 0x88776655}}, {}, F | FlagZF, F},
      {"0F C7 0D: CMPXCHG8B [Data], low half differs", Cat({{0x0F, 0xC7, 0x0D}, DataAt}),
       {{EAX, 0}, {EDX, 0x88776655}}, {{Data, quad}}, At(7), {{EAX, 0x44332211}}, {}, others | FlagZF, others},
      {"66 0F C7 4B 04: CMPXCHG8B [EBX+4] under 0x66 is still 64 bits", {0x66, 0x0F, 0xC7, 0x4B, 0x04},
       {{EAX, 0x44332211}, {EDX, 0x88776655}, {EBX, Data - 4}, {ECX, 0}}, {{Data, quad}}, At(5), {},
       {{Data, {static_cast<uint8_t>(Data - 4), static_cast<uint8_t>((Data - 4) >> 8),
                static_cast<uint8_t>((Data - 4) >> 16), 0, 0, 0, 0, 0}}},
       F, F | FlagZF},
  });
  // clang-format on
}

using ExchangeDeathTest = StepFixture;

// The processor writes the destination whatever the outcome, so a failed
// comparison against a read-only page faults too; and so does XADD.
TEST_F(ExchangeDeathTest, FailedCompareStillWritesItsDestination) {
  const ProtectedPage page(PAGE_READONLY);  // zero-filled
  ASSERT_TRUE(page.mapped);
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
  };
  // clang-format off
  const Case cases[] = {
      {"0F B1 1D: CMPXCHG [Page],EBX, not equal", Cat({{0x0F, 0xB1, MemoryEbx}, Le32(page.Address)})},
      {"0F B0 1D: CMPXCHG [Page],BL, not equal", Cat({{0x0F, 0xB0, MemoryEbx}, Le32(page.Address)})},
      {"0F C7 0D: CMPXCHG8B [Page], not equal", Cat({{0x0F, 0xC7, 0x0D}, Le32(page.Address)})},
      {"0F C1 1D: XADD [Page],EBX", Cat({{0x0F, 0xC1, MemoryEbx}, Le32(page.Address)})},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Code(c.code);
    cpu.Gpr[EAX] = 1;
    EXPECT_DEATH(StepInstruction(cpu), "");
  }
}

}  // namespace
