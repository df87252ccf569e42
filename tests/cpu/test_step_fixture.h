// A guest context over fixed host pages for the instruction-step tests.
// A guest address is a host address, so the instruction bytes, data and
// stack of a case live at addresses the expectations can name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu/cpu_state.h"
#include "cpu/lazy_flags.h"
#include "cpu/step.h"
#include "memory/guest_memory.h"
#include "platform/winapi.h"

// One region: code at its start, data after it, the stack at its end.
constexpr uint32_t RegionBase = 0x00120000;
constexpr uint32_t RegionSize = 0x00030000;
constexpr uint32_t CodeBase = 0x00120000;
constexpr uint32_t Data = 0x00130000;
constexpr uint32_t StackTop = 0x00150000;
// A page that 16-bit offsets reach without a segment base.
constexpr uint32_t LowPage = 0x00008000;
constexpr uint32_t LowPageSize = 0x1000;

constexpr uint32_t InitialEflags = 0x00200202;

// CodeBase + n: where EIP stands after n instruction bytes.
constexpr uint32_t At(uint32_t n) { return CodeBase + n; }

struct RegValue {
  uint32_t reg;
  uint32_t value;
};

struct MemBytes {
  uint32_t address;
  std::vector<uint8_t> bytes;
};

// Little-endian bytes of a 16- or 32-bit value, for instruction streams.
inline std::vector<uint8_t> Le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline std::vector<uint8_t> Le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One instruction (or a chain that one call runs), the state it starts from
// and everything it is expected to change. Registers not named start at 0
// (ESP at StackTop) and must keep their values; so must all memory of the
// region except the bytes named in `changed`.
struct StepCase {
  const char* what;
  std::vector<uint8_t> code;
  std::vector<RegValue> regs = {};
  std::vector<MemBytes> memory = {};
  uint32_t eip = 0;
  std::vector<RegValue> changedRegs = {};
  std::vector<MemBytes> changed = {};
  uint32_t eflagsBefore = InitialEflags;
  uint32_t eflagsAfter = InitialEflags;
  uint32_t result = 0;
};

// A page outside the test region with the protection a case needs
// (PAGE_READONLY, PAGE_NOACCESS), for the accesses that must fault.
struct ProtectedPage {
  static constexpr uint32_t Address = RegionBase + RegionSize + 0x10000;
  const bool mapped;
  explicit ProtectedPage(DWORD protect)
      : mapped(VirtualAlloc(GuestPointer(Address), 0x1000, MEM_COMMIT | MEM_RESERVE, protect) ==
               GuestPointer(Address)) {}
  ~ProtectedPage() {
    if (mapped) VirtualFree(GuestPointer(Address), 0, MEM_RELEASE);
  }
};

class StepFixture : public ::testing::Test {
 protected:
  CpuState cpu;
  bool lowPageMapped = false;

  void SetUp() override {
    void* region = VirtualAlloc(GuestPointer(RegionBase), RegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_EQ(region, GuestPointer(RegionBase)) << "the test region at 0x00120000 is taken";
    // Some hosts keep the first 64 KiB unmappable; the cases that need
    // this page skip themselves there.
    lowPageMapped =
        VirtualAlloc(GuestPointer(LowPage), LowPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE) != nullptr;
    InitCpu(cpu);
    FpuInit(cpu.Fpu);
    ASSERT_TRUE(AllocateStack(cpu, 4096));
    Reset();
  }

  void TearDown() override {
    ReleaseCpuMemory(cpu);
    VirtualFree(GuestPointer(RegionBase), 0, MEM_RELEASE);
    if (lowPageMapped) VirtualFree(GuestPointer(LowPage), 0, MEM_RELEASE);
  }

  // Registers 0, ESP at StackTop, EIP at CodeBase, start flags, step routine
  // restored, region cleared.
  void Reset() {
    for (uint32_t& reg : cpu.Gpr) reg = 0;
    cpu.Gpr[ESP] = StackTop;
    cpu.Eip = CodeBase;
    cpu.Eflags = InitialEflags;
    cpu.DirectionStep = 1;
    cpu.Step = StepInstruction;
    LazyFlags.Kind = FlagsCurrent;
    std::memset(GuestPointer(RegionBase), 0, RegionSize);
    if (lowPageMapped) std::memset(GuestPointer(LowPage), 0, LowPageSize);
  }

  static void Put(uint32_t address, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::memcpy(GuestPointer(address), bytes.data(), bytes.size());
  }

  void Code(const std::vector<uint8_t>& bytes, uint32_t at = CodeBase) {
    Put(at, bytes);
    cpu.Eip = at;
  }

  // Runs one case from a fresh state and checks everything it names and
  // everything it does not.
  void Run(const StepCase& c) {
    SCOPED_TRACE(c.what);
    Reset();
    Code(c.code);
    for (const RegValue& r : c.regs) cpu.Gpr[r.reg] = r.value;
    for (const MemBytes& m : c.memory) Put(m.address, m.bytes);
    cpu.Eflags = c.eflagsBefore;

    uint32_t expectedRegs[8];
    std::memcpy(expectedRegs, cpu.Gpr, sizeof expectedRegs);
    for (const RegValue& r : c.changedRegs) expectedRegs[r.reg] = r.value;
    std::vector<uint8_t> expectedMemory(static_cast<const uint8_t*>(GuestPointer(RegionBase)),
                                        static_cast<const uint8_t*>(GuestPointer(RegionBase)) + RegionSize);
    for (const MemBytes& m : c.changed)
      for (size_t i = 0; i < m.bytes.size(); ++i) expectedMemory[m.address - RegionBase + i] = m.bytes[i];

    const uint32_t result = StepInstruction(cpu);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(cpu.Eip, c.eip) << std::hex << "EIP 0x" << cpu.Eip << ", expected 0x" << c.eip;
    for (uint32_t reg = 0; reg < 8; ++reg)
      EXPECT_EQ(cpu.Gpr[reg], expectedRegs[reg])
          << std::hex << "register " << reg << " is 0x" << cpu.Gpr[reg] << ", expected 0x" << expectedRegs[reg];
    EXPECT_EQ(cpu.Eflags, c.eflagsAfter) << std::hex << "EFLAGS 0x" << cpu.Eflags;
    EXPECT_EQ(LazyFlags.Kind, FlagsCurrent);
    const uint8_t* actual = static_cast<const uint8_t*>(GuestPointer(RegionBase));
    for (uint32_t i = 0; i < RegionSize; ++i)
      if (actual[i] != expectedMemory[i]) {
        ADD_FAILURE() << std::hex << "byte at 0x" << (RegionBase + i) << " is 0x" << int(actual[i]) << ", expected 0x"
                      << int(expectedMemory[i]);
        break;
      }
  }

  void RunAll(const std::vector<StepCase>& cases) {
    for (const StepCase& c : cases) Run(c);
  }
};
