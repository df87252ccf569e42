// A guest context over one fixed host region for the service-trap tests:
// code at its start, a stack below its end. Guest addresses are host
// addresses, so the tests can name both.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"
#include "cpu/step.h"
#include "memory/guest_memory.h"
#include "platform/winapi.h"

constexpr uint32_t TrapRegion = 0x00160000;
constexpr uint32_t TrapRegionSize = 0x2000;
constexpr uint32_t TrapCode = TrapRegion;
constexpr uint32_t TrapStack = TrapRegion + 0x1F00;  // ESP: slots above it stay inside the region

class TrapFixture : public ::testing::Test {
 protected:
  CpuState cpu{};

  void SetUp() override {
    void* region = VirtualAlloc(GuestPointer(TrapRegion), TrapRegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_EQ(region, GuestPointer(TrapRegion)) << "the test region at 0x00160000 is taken";
    InitCpu(cpu);
    FpuInit(cpu.Fpu);
    const uint32_t start[8] = {0x11111111, 0x22222222, 0x33333333, 0x44444444,
                               TrapStack,  0x66666666, 0x77777777, 0x88888888};
    std::memcpy(cpu.Gpr, start, sizeof start);
    cpu.Eip = TrapCode;
    cpu.Step = StepInstruction;
    LazyFlags.Kind = FlagsCurrent;
  }

  void TearDown() override {
    ReleaseCpuMemory(cpu);
    VirtualFree(GuestPointer(TrapRegion), 0, MEM_RELEASE);
  }

  // The six-byte trap at `at`, optionally behind prefix bytes; EIP there.
  void PutTrap(uint32_t number, uint32_t at = TrapCode, std::initializer_list<uint8_t> prefixes = {}) {
    uint32_t p = at;
    for (uint8_t prefix : prefixes) MemWrite8(p++, prefix);
    MemWrite8(p, 0x0F);
    MemWrite8(p + 1, 0xFF);
    MemWrite32(p + 2, number);
    cpu.Eip = at;
  }

  // Argument k of the next trap.
  void PutArgument(uint32_t k, uint32_t value) { MemWrite32(cpu.Gpr[ESP] + 4 * k, value); }
};
