// Guest memory accessors and stack pushes and pops. A guest address is a
// host address, so a local buffer serves as guest memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/stack.h"
#include "memory/guest_memory.h"

namespace {

// The zeroed buffer is aligned to 16, so an offset passed to At has a known alignment: At(1) and
// At(3) are odd addresses.
struct GuestBytes {
  alignas(16) uint8_t bytes[64] = {};
  uint32_t At(uint32_t offset) { return GuestAddress(bytes + offset); }
};

TEST(GuestMemory, MultiByteValuesAreLittleEndianAtAnyAlignment) {
  GuestBytes mem;
  const uint8_t pattern[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  std::memcpy(mem.bytes + 1, pattern, sizeof pattern);
  EXPECT_EQ(MemRead8(mem.At(1)), 0x11u);
  EXPECT_EQ(MemRead16(mem.At(1)), 0x2211u);
  EXPECT_EQ(MemRead16(mem.At(2)), 0x3322u);
  EXPECT_EQ(MemRead32(mem.At(1)), 0x44332211u);
  EXPECT_EQ(MemRead32(mem.At(3)), 0x66554433u);
}

TEST(GuestMemory, WritesStoreOnlyTheLowBytesOfTheirWidth) {
  GuestBytes mem;
  std::memset(mem.bytes, 0xEE, sizeof mem.bytes);
  // Wider values are passed on purpose: only 0x12 may land at offset 1 and only 0x34, 0x12 at
  // offset 5. The 0xEE fill shows up a store that spills into its neighbours.
  MemWrite8(mem.At(1), 0xABCDEF12);
  MemWrite16(mem.At(5), 0xABCD1234);
  MemWrite32(mem.At(11), 0x11223344);
  const uint8_t expected[16] = {0xEE, 0x12, 0xEE, 0xEE, 0xEE, 0x34, 0x12, 0xEE,
                                0xEE, 0xEE, 0xEE, 0x44, 0x33, 0x22, 0x11, 0xEE};
  EXPECT_EQ(std::memcmp(mem.bytes, expected, sizeof expected), 0);
}

TEST(GuestMemory, ReadsZeroExtend) {
  GuestBytes mem;
  std::memset(mem.bytes, 0xFF, sizeof mem.bytes);
  EXPECT_EQ(MemRead8(mem.At(0)), 0xFFu);
  EXPECT_EQ(MemRead16(mem.At(3)), 0xFFFFu);
}

struct StackFixture : testing::Test {
  alignas(16) uint8_t stack[64] = {};
  CpuState cpu;
  void SetUp() override {
    cpu.StackMask = 0xFFFFFFFF;
    cpu.FsBlock = nullptr;
    // An empty stack points one past the end of the buffer, so the first 32-bit push lands in its
    // last four bytes. A pop before a push would read outside it.
    cpu.Gpr[ESP] = Top();
  }
  uint32_t Top() { return GuestAddress(stack + sizeof stack); }
};

using GuestStack = StackFixture;

TEST_F(GuestStack, Push32StoresAtTheNewEspAndPop32ReadsItBack) {
  Push32(cpu, 0x11223344);
  EXPECT_EQ(cpu.Gpr[ESP], Top() - 4);
  const uint8_t expected[] = {0x44, 0x33, 0x22, 0x11};
  EXPECT_EQ(std::memcmp(stack + sizeof stack - 4, expected, 4), 0);
  EXPECT_EQ(Pop32(cpu), 0x11223344u);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
}

TEST_F(GuestStack, Push16StoresTwoBytesAndPop16ZeroExtends) {
  std::memset(stack, 0xEE, sizeof stack);
  Push16(cpu, 0xABCD1234);
  EXPECT_EQ(cpu.Gpr[ESP], Top() - 2);
  EXPECT_EQ(stack[sizeof stack - 2], 0x34);
  EXPECT_EQ(stack[sizeof stack - 1], 0x12);
  // The byte just below the pushed word keeps its fill, so no more than two bytes were stored.
  EXPECT_EQ(stack[sizeof stack - 3], 0xEE);
  EXPECT_EQ(Pop16(cpu), 0x00001234u);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
}

TEST_F(GuestStack, PushesAndPopsNestLastInFirstOut) {
  Push32(cpu, 1);
  Push16(cpu, 2);
  Push32(cpu, 3);
  // 4 + 2 + 4 bytes: the 16-bit push takes two bytes without padding, so the last 32-bit value
  // lies at an address that is not a multiple of 4.
  EXPECT_EQ(cpu.Gpr[ESP], Top() - 10);
  EXPECT_EQ(Pop32(cpu), 3u);
  EXPECT_EQ(Pop16(cpu), 2u);
  EXPECT_EQ(Pop32(cpu), 1u);
  EXPECT_EQ(cpu.Gpr[ESP], Top());
}

// A 16-bit stack: only SP moves and addresses, the upper half of ESP stays.
// The addresses themselves lie below 64 KiB, which the test process cannot
// map, so the arithmetic is checked without touching memory.
struct MaskedCase {
  const char* why;
  uint32_t esp;
  // Added modulo 2^32, so a push passes a negative amount cast to unsigned.
  uint32_t delta;
  uint32_t movedEsp;
  uint32_t address;  // stack address at the moved ESP
};

// clang-format off
constexpr MaskedCase MaskedCases[] = {
    {"a push wraps SP below 0 and keeps the upper half", 0x12340000, uint32_t(-4), 0x1234FFFC, 0x0000FFFC},
    {"a pop wraps SP past FFFF without carrying up", 0x1234FFFE, 4, 0x12340002, 0x00000002},
    {"an ordinary push only lowers SP", 0xABCD8000, uint32_t(-2), 0xABCD7FFE, 0x00007FFE},
};
// clang-format on

TEST_F(GuestStack, AStackMaskOf0xFFFFKeepsTheBitsOutsideIt) {
  cpu.StackMask = 0xFFFF;
  for (const MaskedCase& c : MaskedCases) {
    cpu.Gpr[ESP] = c.esp;
    uint32_t moved = MoveStackPointer(cpu, c.delta);
    EXPECT_EQ(moved, c.movedEsp) << c.why;
    // The moved value is stored by hand because StackAddress works from the ESP held in the CPU
    // state.
    cpu.Gpr[ESP] = moved;
    EXPECT_EQ(StackAddress(cpu), c.address) << c.why;
  }
}

// With the full mask a carry does reach the upper half: 0x0040FFFE + 4 gives 0x00410002, where a
// 16-bit mask would give 0x00400002. The last check still finds the old address, since the moved
// value was only returned and not stored.
TEST_F(GuestStack, AFullMaskIsPlain32BitArithmetic) {
  cpu.Gpr[ESP] = 0x00000002;
  EXPECT_EQ(MoveStackPointer(cpu, uint32_t(-4)), 0xFFFFFFFEu);
  cpu.Gpr[ESP] = 0x0040FFFE;
  EXPECT_EQ(MoveStackPointer(cpu, 4), 0x00410002u);
  EXPECT_EQ(StackAddress(cpu), 0x0040FFFEu);
}

}  // namespace
