// The guest's thread as programs see it through FS, and the stacks its runs
// take: the main run's from the executable's header, a nested run's from
// the run it nests in.
#include <unistd.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "ce_path.h"
#include "loader/pe_loader.h"
#include "memory/guest_memory.h"
#include "run/guest_fault.h"
#include "run/run_guest.h"
#include "run/thread_block.h"

namespace {

using test_support::CePath;

struct StackSizeCase {
  uint32_t reserve;  // SizeOfStackReserve
  uint32_t size;     // the main run's stack
  const char* why;
};

// clang-format off
const StackSizeCase StackSizes[] = {
    {0,          0x00100000, "0 asks for the linkers' default, 1 MiB"},
    {1,          0x00010000, "a byte is raised to the smallest stack"},
    {0x0000FFFF, 0x00010000, "just below the smallest stack"},
    {0x00010000, 0x00010000, "the smallest stack itself"},
    {0x00010001, 0x00011000, "a size between pages is rounded up to the next page"},
    {0x00030000, 0x00030000, "a size in range as it is"},
    {0x00FFF001, 0x01000000, "rounding up reaches the largest stack and no further"},
    {0x01000000, 0x01000000, "the largest stack itself"},
    {0x01000001, 0x01000000, "just above the largest stack"},
    {0xFFFFFFFF, 0x01000000, "the whole address space is held to the largest stack"},
};
// clang-format on

TEST(MainStackSize, IsTheHeadersReserveHeldToItsRangeInWholePages) {
  for (const StackSizeCase& c : StackSizes) EXPECT_EQ(MainStackSize(c.reserve), c.size) << c.why;
}

bool AllZero(const uint8_t* bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(ThreadBlock, HoldsTheWin32FieldsAtTheirOffsetsAndZeroElsewhere) {
  ThreadBlock* thread = GuestThreadBlock();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GuestAddress(thread), ThreadBlockAddress) << "a fresh process has the address free";
  const auto* teb = reinterpret_cast<const uint8_t*>(thread);
  auto word = [teb](uint32_t offset) { return MemRead32(GuestAddress(teb) + offset); };
  EXPECT_EQ(word(0x00), 0xFFFFFFFFu) << "an empty exception list";
  EXPECT_EQ(word(0x18), ThreadBlockAddress) << "Self";
  EXPECT_EQ(word(0x20), GuestProcessId);
  EXPECT_EQ(word(0x24), GuestThreadId);
  EXPECT_EQ(word(0x2C), ThreadLocalStorageAddress);
  EXPECT_EQ(word(0x30), ProcessBlockAddress);
  EXPECT_EQ(word(0x04), 0u) << "no stack before a run enters the thread";
  EXPECT_EQ(word(0x08), 0u);
  EXPECT_TRUE(AllZero(teb, 0x0C, 0x18));
  EXPECT_TRUE(AllZero(teb, 0x1C, 0x20));
  EXPECT_TRUE(AllZero(teb, 0x28, 0x2C));
  EXPECT_TRUE(AllZero(teb, 0x34, sizeof(ThreadBlock)));

  // The TLS array is there to be read, with every slot empty.
  EXPECT_TRUE(
      AllZero(static_cast<const uint8_t*>(GuestPointer(ThreadLocalStorageAddress)), 0, ThreadLocalStorageSlots * 4));

  const auto* peb = reinterpret_cast<const uint8_t*>(GuestProcessBlock());
  ASSERT_EQ(GuestAddress(peb), ProcessBlockAddress);
  EXPECT_EQ(peb[0x02], 0u) << "BeingDebugged";
  EXPECT_EQ(MemRead32(ProcessBlockAddress + 0x18), GuestAddress(GetProcessHeap())) << "ProcessHeap";
  EXPECT_EQ(MemRead32(ProcessBlockAddress + 0x08), 0u) << "no image before one is named";
  EXPECT_TRUE(AllZero(peb, 0x00, 0x08));
  EXPECT_TRUE(AllZero(peb, 0x0C, 0x18));
  EXPECT_TRUE(AllZero(peb, 0x1C, sizeof(ProcessBlock)));

  GuestModule module;
  SetProcessImage(module);
  EXPECT_EQ(MemRead32(ProcessBlockAddress + 0x08), ModuleHandle(&module)) << "the handle GetModuleHandle(NULL) gives";
  EXPECT_EQ(GuestThreadBlock(), thread) << "one thread block for the process";
}

TEST(ThreadBlock, GoesWhereTheHostCanWhenItsRangeIsTaken) {
  // As when an image took the range before the first run.
  void* taken = VirtualAlloc(GuestPointer(ThreadBlockAddress), 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_EQ(GuestAddress(taken), ThreadBlockAddress);
  ThreadBlock* thread = GuestThreadBlock();
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(GuestAddress(thread), ThreadBlockAddress);
  EXPECT_EQ(thread->Self, GuestAddress(thread));
  EXPECT_EQ(thread->ThreadLocalStoragePointer, GuestAddress(thread) - 0x1000);
  EXPECT_EQ(thread->ProcessEnvironmentBlock, GuestAddress(thread) + 0x1000);
}

TEST(ThreadBlock, ARunOfItsOwnIsTheStackThatTheBlockDescribes) {
  CpuState cpu{};
  ResetCpu(cpu);
  ASSERT_TRUE(AllocateStack(cpu, 0x20000));
  ASSERT_TRUE(EnterGuestThread(cpu));
  EXPECT_EQ(SegmentBase(cpu, SegFS), ThreadBlockAddress);
  EXPECT_FALSE(cpu.OwnsFsBlock) << "the thread block outlives every context";
  const ThreadBlock* thread = GuestThreadBlock();
  EXPECT_EQ(thread->StackBase, GuestAddress(cpu.StackBlock) + 0x20000);
  EXPECT_EQ(thread->StackLimit, GuestAddress(cpu.StackBlock));
  ReleaseCpuMemory(cpu);
}

TEST(ProcedureContext, InsideARunSharesTheRunningStackFromItsEspAndTheThreadBlock) {
  CpuState outer{};
  ASSERT_TRUE(StartProcedureContext(outer));  // outside every run: a stack of its own
  outer.Gpr[ESP] -= 0x1234;
  const GuestRunScope running(outer);  // as if in a service trap of this run
  CpuState nested{};
  ASSERT_TRUE(StartProcedureContext(nested));
  EXPECT_EQ(nested.Gpr[ESP], outer.Gpr[ESP]);
  EXPECT_EQ(nested.StackBlock, outer.StackBlock);
  EXPECT_EQ(nested.FsBlock, outer.FsBlock);
  EXPECT_EQ(nested.Eflags, 0x00200202u) << "registers of its own, in their start state";
  EXPECT_EQ(GuestThreadBlock()->StackLimit, GuestAddress(outer.StackBlock)) << "the block still names the stack";
  ReleaseCpuMemory(nested);
  ReleaseCpuMemory(outer);
}

TEST(ProcedureContext, OutsideEveryRunHasAStackOfItsOwnOnTheThreadBlock) {
  ASSERT_EQ(RunningGuest, nullptr);
  CpuState cpu{};
  ASSERT_TRUE(StartProcedureContext(cpu));
  EXPECT_TRUE(cpu.OwnsStack);
  EXPECT_EQ(cpu.StackSize, DefaultStackSize);
  EXPECT_EQ(cpu.Gpr[ESP], GuestAddress(cpu.StackBlock) + DefaultStackSize);
  EXPECT_EQ(SegmentBase(cpu, SegFS), ThreadBlockAddress);
  EXPECT_EQ(GuestThreadBlock()->StackBase, cpu.Gpr[ESP]);
  ReleaseCpuMemory(cpu);
}

TEST(RunGuest, TheEntryFindsTheThreadBlockThroughFsAndTheStackItsHeaderAsks) {
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(TARN_THREAD_PROBE).c_str()));
  const uint32_t probe = FindExport(&main, "ProbeData");
  ASSERT_NE(probe, 0u);
  EXPECT_EQ(main.stackReserve, 0x30000u);

  alarm(30);
  RunGuest(main);
  alarm(0);

  auto field = [probe](uint32_t k) { return MemRead32(probe + 4 * k); };
  const uint32_t esp = field(0), base = field(2), limit = field(3);
  EXPECT_EQ(field(1), EndOfExceptionList) << "fs:[0]";
  EXPECT_EQ(base - limit, 0x30000u) << "fs:[4] - fs:[8]: the 192 KiB the header asks for";
  EXPECT_EQ(esp, base - 20) << "the start-up frame's five slots at the top of the stack";
  EXPECT_EQ(field(4), ThreadBlockAddress) << "fs:[0x18]";
  EXPECT_EQ(field(5), GuestProcessId) << "fs:[0x20]";
  EXPECT_EQ(field(6), GuestThreadId) << "fs:[0x24]";
  EXPECT_EQ(field(7), ThreadLocalStorageAddress) << "fs:[0x2C]";
  EXPECT_EQ(field(8), ProcessBlockAddress) << "fs:[0x30]";
  EXPECT_EQ(field(9), ModuleHandle(&main)) << "ImageBaseAddress";
  EXPECT_EQ(field(10), GuestAddress(GetProcessHeap())) << "ProcessHeap";
  EXPECT_EQ(field(11), 0u) << "BeingDebugged";
}

}  // namespace

namespace {

// The TLS slots that the loader takes for modules and those TlsAlloc takes
// come from one table: each gets the lowest free slot, zeroed, and only its
// own kind of use gives it back.
TEST(ThreadLocalStorageSlots, LoaderAndProgramTakeTheLowestFreeSlotAndReleaseOnlyTheirOwn) {
  uint32_t module = 99, first = 99, second = 99;
  ASSERT_TRUE(TakeModuleTlsSlot(0x12345678, module));
  EXPECT_EQ(module, 0u);
  EXPECT_EQ(TlsSlots()[0], 0x12345678u);
  TlsSlots()[1] = 0xCCCCCCCC;  // a stale value: a slot is zero when taken
  ASSERT_TRUE(TakeTlsSlot(TlsSlotUse::Program, first));
  ASSERT_TRUE(TakeTlsSlot(TlsSlotUse::Program, second));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(TlsSlots()[1], 0u);
  EXPECT_EQ(TlsSlotUseOf(0), TlsSlotUse::ModuleData);
  EXPECT_EQ(TlsSlotUseOf(1), TlsSlotUse::Program);

  EXPECT_FALSE(ReleaseTlsSlot(TlsSlotUse::Program, 0));  // TlsFree of a module's slot
  EXPECT_EQ(TlsSlots()[0], 0x12345678u);
  EXPECT_FALSE(ReleaseTlsSlot(TlsSlotUse::Program, 5));  // never taken
  EXPECT_FALSE(ReleaseTlsSlot(TlsSlotUse::Program, ThreadLocalStorageSlots));
  ReleaseModuleTlsSlot(0);
  EXPECT_EQ(TlsSlotUseOf(0), TlsSlotUse::Free);
  EXPECT_EQ(TlsSlots()[0], 0u);
  uint32_t again = 99;
  ASSERT_TRUE(TakeTlsSlot(TlsSlotUse::Program, again));
  EXPECT_EQ(again, 0u);

  // The table holds one page of slots and no more.
  uint32_t taken = 3, index = 0;
  while (TakeTlsSlot(TlsSlotUse::Program, index)) ++taken;
  EXPECT_EQ(taken, ThreadLocalStorageSlots);
}

}  // namespace
