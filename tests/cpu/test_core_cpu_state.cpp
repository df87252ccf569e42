// The CPU context's start state and the small state-setting operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/step.h"
#include "memory/guest_memory.h"
#include "platform/winapi.h"

namespace {

struct CpuFixture : testing::Test {
  CpuState cpu;
  void SetUp() override { InitCpu(cpu); }
  void TearDown() override { ReleaseCpuMemory(cpu); }
};

using CpuStart = CpuFixture;

TEST_F(CpuStart, RegistersFlagsAndStepAreInTheirStartState) {
  for (uint32_t reg : cpu.Gpr) EXPECT_EQ(reg, 0u);
  EXPECT_EQ(cpu.Eip, 0u);
  EXPECT_EQ(cpu.Eflags, 0x00200202u);
  EXPECT_EQ(cpu.DirectionStep, 1);
  EXPECT_EQ(cpu.Cr0, 0xFFFFFFFFu);
  EXPECT_EQ(cpu.StackMask, 0xFFFFFFFFu);
  EXPECT_EQ(cpu.Step, &StepInstruction);
  EXPECT_EQ(cpu.StackBlock, nullptr);
}

TEST_F(CpuStart, OnlyFsHasABaseAndItIsAZeroFilledBlock) {
  ASSERT_NE(cpu.FsBlock, nullptr);
  EXPECT_EQ(SegmentBase(cpu, SegFS), GuestAddress(cpu.FsBlock));
  const uint8_t* block = static_cast<const uint8_t*>(cpu.FsBlock);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  for (uint32_t segment : {0u, 1u, 2u, 3u, 5u, 6u, 7u}) EXPECT_EQ(SegmentBase(cpu, segment), 0u) << segment;
}

TEST(CpuInit, ClearsRepChunkAndLeavesStackHaltAndExceptionFields) {
  CpuState cpu;
  cpu.HaltWake = 7;
  cpu.HaltEip = 0x1234;
  cpu.ExceptionVector = 5;
  cpu.ExceptionCode = 9;
  RepChunk = 77;
  InitCpu(cpu);
  EXPECT_EQ(RepChunk, 0u);
  EXPECT_EQ(cpu.HaltWake, 7u);
  EXPECT_EQ(cpu.HaltEip, 0x1234u);
  EXPECT_EQ(cpu.ExceptionVector, 5u);
  EXPECT_EQ(cpu.ExceptionCode, 9u);
  ReleaseCpuMemory(cpu);
}

TEST(CpuInit, ASecondStartGivesTheGuestAFreshZeroFilledFsBlock) {
  CpuState cpu;
  InitCpu(cpu);
  ASSERT_NE(cpu.FsBlock, nullptr);
  std::memset(cpu.FsBlock, 0xAA, 256);
  InitCpu(cpu);
  ASSERT_NE(cpu.FsBlock, nullptr);
  const uint8_t* block = static_cast<const uint8_t*>(cpu.FsBlock);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  ReleaseCpuMemory(cpu);
}

using CpuStack = CpuFixture;

TEST_F(CpuStack, AllocateStackPutsEspAtTheTopOfAWritableBlock) {
  ASSERT_TRUE(AllocateStack(cpu, 4096));
  ASSERT_NE(cpu.StackBlock, nullptr);
  EXPECT_EQ(cpu.StackSize, 4096u);
  EXPECT_TRUE(cpu.OwnsStack);
  EXPECT_EQ(cpu.Gpr[ESP], GuestAddress(cpu.StackBlock) + 4096);
  MemWrite32(cpu.Gpr[ESP] - 4, 0xDEADBEEF);
  MemWrite32(GuestAddress(cpu.StackBlock), 0x01020304);
  EXPECT_EQ(MemRead32(cpu.Gpr[ESP] - 4), 0xDEADBEEFu);
}

TEST_F(CpuStack, AFailedAllocationReportsFalseAndLeavesNoBlock) {
  cpu.Gpr[ESP] = 0x5555;
  EXPECT_FALSE(AllocateStack(cpu, 0xFFFFF000u));
  EXPECT_EQ(cpu.StackBlock, nullptr);
  EXPECT_EQ(cpu.Gpr[ESP], 0x5555u);
}

TEST(CpuRelease, FreesEachBlockOnceAndSkipsNullBlocks) {
  CpuState never;  // never initialised: both blocks null
  ReleaseCpuMemory(never);
  EXPECT_EQ(never.StackBlock, nullptr);
  EXPECT_EQ(never.FsBlock, nullptr);

  CpuState cpu;
  InitCpu(cpu);
  ASSERT_TRUE(AllocateStack(cpu, 4096));
  ReleaseCpuMemory(cpu);
  EXPECT_EQ(cpu.StackBlock, nullptr);
  EXPECT_EQ(cpu.FsBlock, nullptr);
  ReleaseCpuMemory(cpu);
  EXPECT_EQ(cpu.StackBlock, nullptr);
  EXPECT_EQ(cpu.FsBlock, nullptr);
}

// A nested context: its own registers, the stack and FS block of the
// context it nests in, and no claim on either.
TEST(CpuSharing, ANestedContextRunsOnTheOuterStackFromItsEspAndOwnsNothing) {
  CpuState outer;
  InitCpu(outer);
  ASSERT_TRUE(AllocateStack(outer, 0x10000));
  outer.Gpr[ESP] -= 0x100;
  outer.Gpr[EBX] = 0x1234;
  CpuState nested{};
  ResetCpu(nested);
  EXPECT_EQ(nested.FsBlock, nullptr) << "ResetCpu takes no FS block";
  ShareStack(nested, outer);
  EXPECT_EQ(nested.StackBlock, outer.StackBlock);
  EXPECT_EQ(nested.StackSize, 0x10000u);
  EXPECT_EQ(nested.FsBlock, outer.FsBlock);
  EXPECT_EQ(nested.Gpr[ESP], outer.Gpr[ESP]) << "the frame goes just below the outer ESP";
  EXPECT_EQ(nested.Gpr[EBX], 0u) << "registers of its own";
  EXPECT_FALSE(nested.OwnsStack);
  EXPECT_FALSE(nested.OwnsFsBlock);

  ReleaseCpuMemory(nested);
  EXPECT_EQ(nested.StackBlock, nullptr);
  EXPECT_EQ(nested.FsBlock, nullptr);
  // Both blocks still belong to the outer context and are still there.
  MemWrite32(outer.Gpr[ESP] - 4, 0xA5A5A5A5);
  MemWrite32(GuestAddress(outer.FsBlock), 0x5A5A5A5A);
  EXPECT_TRUE(outer.OwnsStack);
  EXPECT_TRUE(outer.OwnsFsBlock);
  ReleaseCpuMemory(outer);
}

TEST(CpuSharing, AContextOnASharedFsBlockGivesUpItsOwnAndLeavesTheSharedOne) {
  void* shared = VirtualAlloc(nullptr, 0x1000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(shared, nullptr);
  CpuState cpu;
  InitCpu(cpu);
  ASSERT_TRUE(cpu.OwnsFsBlock);
  ShareFsBlock(cpu, shared);
  EXPECT_EQ(SegmentBase(cpu, SegFS), GuestAddress(shared));
  EXPECT_FALSE(cpu.OwnsFsBlock);
  // A new start gives it a block of its own again, and the shared one stays.
  InitCpu(cpu);
  EXPECT_NE(cpu.FsBlock, shared);
  EXPECT_TRUE(cpu.OwnsFsBlock);
  ShareFsBlock(cpu, shared);
  ReleaseCpuMemory(cpu);
  EXPECT_EQ(cpu.FsBlock, nullptr);
  MemWrite32(GuestAddress(shared), 1);
  VirtualFree(shared, 0, MEM_RELEASE);
}

constexpr uint32_t Low16 = 0xFFFFFFFF;

struct FlagLoadCase {
  const char* why;
  uint32_t before;
  uint32_t value;
  uint32_t mask;  // 0: LoadFlags, Low16: LoadFlags16, else LoadFlagsMasked with this mask
  uint32_t after;
  int32_t direction;
};

// clang-format off
constexpr FlagLoadCase FlagLoadCases[] = {
    {"all ones loads every loadable flag, DF set", 0x00200202, 0xFFFFFFFF, 0, 0x00247FD7, -1},
    {"zero clears IF and ID but keeps bit 1", 0x00200202, 0x00000000, 0, 0x00000002, 1},
    // A program finds CPUID by toggling ID through POPFD.
    {"ID clear in the image clears it, as a CPUID probe needs", 0x00200202, 0x00000202, 0, 0x00000202, 1},
    {"ID set in the image sets it again", 0x00000202, 0x00200202, 0, 0x00200202, 1},
    {"a zero-extended 16-bit image clears AC and ID", 0x00240202, 0x0000FFFF, 0, 0x00007FD7, -1},
    {"bits outside the loadable set keep their value", 0xFFDB802A, 0x00000000, 0, 0xFFDB802A, 1},
    {"bits outside the loadable set are not loaded", 0x00000002, 0xFFDB802A, 0, 0x00000002, 1},
    {"a DF-only image sets DirectionStep -1", 0x00200202, 0x00000400, 0, 0x00000402, -1},
    {"SAHF mask takes only SF ZF AF PF CF", 0x00200202, 0x000000FF, 0xD5, 0x002002D7, 1},
    {"SAHF mask clears status flags and leaves OF DF IF TF", 0x00200FD7, 0x00000000, 0xD5, 0x00200F02, -1},
    {"a masked load still sets bit 1 and leaves ID clear", 0x00000000, 0x00000000, 0xD5, 0x00000002, 1},
    {"a masked load leaves ID set", 0x00200000, 0x00000000, 0xD5, 0x00200002, 1},
    {"a masked load may set DF", 0x00200202, 0xFFFFFFFF, 0x400, 0x00200602, -1},
    // POPF and IRET with a 16-bit operand.
    {"a 16-bit load of all ones keeps AC and ID set", 0x00240202, 0x0000FFFF, Low16, 0x00247FD7, -1},
    {"a 16-bit load of all ones keeps ID clear", 0x00000202, 0xFFFFFFFF, Low16, 0x00007FD7, -1},
    {"a 16-bit load of 0 clears the low flags only", 0xFFDBFFFF, 0x00000000, Low16, 0xFFDB802A, 1},
};
// clang-format on

TEST(CpuFlagLoads, ChangeExactlyTheirBitsAndSetDirectionStep) {
  for (const FlagLoadCase& c : FlagLoadCases) {
    CpuState cpu;
    cpu.Eflags = c.before;
    cpu.DirectionStep = 99;
    if (c.mask == 0)
      LoadFlags(cpu, c.value);
    else if (c.mask == Low16)
      LoadFlags16(cpu, c.value);
    else
      LoadFlagsMasked(cpu, c.value, c.mask);
    EXPECT_EQ(cpu.Eflags, c.after) << c.why;
    EXPECT_EQ(cpu.DirectionStep, c.direction) << c.why;
  }
}

using CpuControl = CpuFixture;

TEST_F(CpuControl, MachineStatusStaysCr0WhateverIsWritten) {
  EXPECT_EQ(ReadMachineStatus(cpu), 0xFFFFFFFFu);
  for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(WriteControlRegister(cpu, n, 0x12345678), 0u);
  EXPECT_EQ(ReadMachineStatus(cpu), 0xFFFFFFFFu);
  EXPECT_EQ(ReadControlRegister(cpu, 0), 0xFFFFFFFFu);
  for (uint32_t n = 1; n < 8; ++n) EXPECT_EQ(ReadControlRegister(cpu, n), n) << "CR" << n;
  EXPECT_EQ(ReadLdtSelector(cpu), 0u);
}

TEST_F(CpuControl, SegmentLoadsAreAcceptedAndChangeNothing) {
  uint32_t fsBase = SegmentBase(cpu, SegFS);
  for (uint32_t segment = 0; segment < 8; ++segment) EXPECT_EQ(LoadSegment(cpu, segment, 0x1234), 0u);
  EXPECT_EQ(SegmentBase(cpu, SegFS), fsBase);
  EXPECT_EQ(SegmentBase(cpu, SegDS), 0u);
}

TEST_F(CpuControl, RecordExceptionNotesVectorAndCodeOnly) {
  cpu.Eip = 0x401000;
  RecordException(cpu, 5, 0);
  EXPECT_EQ(cpu.ExceptionVector, 5u);
  EXPECT_EQ(cpu.ExceptionCode, 0u);
  EXPECT_EQ(cpu.Eip, 0x401000u);
  EXPECT_EQ(cpu.Eflags, 0x00200202u);
}

uint32_t CountingStep(CpuState& cpu) {
  ++cpu.Gpr[EAX];
  return 0xC0FFEE;
}

TEST_F(CpuControl, RunSliceCallsTheCurrentStepRoutineOnce) {
  cpu.Step = CountingStep;
  EXPECT_EQ(RunSlice(cpu), 0xC0FFEEu);
  EXPECT_EQ(RunSlice(cpu), 0xC0FFEEu);
  EXPECT_EQ(cpu.Gpr[EAX], 2u);
}

TEST(CpuRegisterViews, HighByteRegistersAreBits8To15OfTheFirstFour) {
  CpuState cpu;
  for (uint32_t& reg : cpu.Gpr) reg = 0x11223344;
  SetReg8(cpu, 4, 0xAB);  // AH
  SetReg8(cpu, 3, 0xCD);  // BL
  SetReg16(cpu, 6, 0xBEEF);
  EXPECT_EQ(cpu.Gpr[EAX], 0x1122AB44u);
  EXPECT_EQ(cpu.Gpr[EBX], 0x112233CDu);
  EXPECT_EQ(cpu.Gpr[ESI], 0x1122BEEFu);
  EXPECT_EQ(GetReg8(cpu, 7), 0x33u);  // BH
  EXPECT_EQ(GetReg16(cpu, 6), 0xBEEFu);
}

}  // namespace
