// The step fixture with the state that string and flag instructions add:
// the RepChunk counter before and after, DirectionStep following DF, and the
// FS block, which lies outside the test region.
#pragma once

#include "tests/cpu/test_step_fixture.h"

// As StepCase, plus RepChunk before and after the step. DirectionStep starts
// and must end in step with DF of the flags.
struct DataCase {
  const char* what;
  std::vector<uint8_t> code;
  std::vector<RegValue> regs = {};
  std::vector<MemBytes> memory = {};
  uint32_t eip = 0;
  std::vector<RegValue> changedRegs = {};
  std::vector<MemBytes> changed = {};
  uint32_t eflagsBefore = InitialEflags;
  uint32_t eflagsAfter = InitialEflags;
  uint32_t chunkBefore = 0;
  uint32_t chunkAfter = 0;
};

constexpr uint32_t FsBlockSize = 256;

inline int32_t DirectionOf(uint32_t eflags) { return (eflags & FlagDF) ? -1 : 1; }

class DataStepFixture : public StepFixture {
 protected:
  uint32_t FsBase() const { return GuestAddress(cpu.FsBlock); }

  // The FS block cleared, then these bytes at an offset into it.
  void PutFs(uint32_t offset, const std::vector<uint8_t>& bytes) {
    std::memset(cpu.FsBlock, 0, FsBlockSize);
    Put(FsBase() + offset, bytes);
  }

  std::vector<uint8_t> Bytes(uint32_t address, uint32_t count) const {
    const uint8_t* p = static_cast<const uint8_t*>(GuestPointer(address));
    return std::vector<uint8_t>(p, p + count);
  }

  // Runs one case from a fresh state and checks everything it names and
  // everything it does not, as StepFixture::Run does.
  void Check(const DataCase& c) {
    SCOPED_TRACE(c.what);
    Reset();
    Code(c.code);
    for (const RegValue& r : c.regs) cpu.Gpr[r.reg] = r.value;
    for (const MemBytes& m : c.memory) Put(m.address, m.bytes);
    cpu.Eflags = c.eflagsBefore;
    cpu.DirectionStep = DirectionOf(c.eflagsBefore);
    RepChunk = c.chunkBefore;

    uint32_t expectedRegs[8];
    std::memcpy(expectedRegs, cpu.Gpr, sizeof expectedRegs);
    for (const RegValue& r : c.changedRegs) expectedRegs[r.reg] = r.value;
    const uint8_t* region = static_cast<const uint8_t*>(GuestPointer(RegionBase));
    std::vector<uint8_t> expectedMemory(region, region + RegionSize);
    for (const MemBytes& m : c.changed)
      for (size_t i = 0; i < m.bytes.size(); ++i) expectedMemory[m.address - RegionBase + i] = m.bytes[i];

    EXPECT_EQ(StepInstruction(cpu), 0u);

    EXPECT_EQ(cpu.Eip, c.eip) << std::hex << "EIP 0x" << cpu.Eip << ", expected 0x" << c.eip;
    for (uint32_t reg = 0; reg < 8; ++reg)
      EXPECT_EQ(cpu.Gpr[reg], expectedRegs[reg])
          << std::hex << "register " << reg << " is 0x" << cpu.Gpr[reg] << ", expected 0x" << expectedRegs[reg];
    EXPECT_EQ(cpu.Eflags, c.eflagsAfter) << std::hex << "EFLAGS 0x" << cpu.Eflags << ", expected 0x" << c.eflagsAfter;
    EXPECT_EQ(cpu.DirectionStep, DirectionOf(c.eflagsAfter));
    EXPECT_EQ(RepChunk, c.chunkAfter) << std::hex << "RepChunk 0x" << RepChunk;
    EXPECT_EQ(LazyFlags.Kind, FlagsCurrent);
    EXPECT_EQ(cpu.Step, &StepInstruction);
    for (uint32_t i = 0; i < RegionSize; ++i)
      if (region[i] != expectedMemory[i]) {
        ADD_FAILURE() << std::hex << "byte at 0x" << (RegionBase + i) << " is 0x" << int(region[i]) << ", expected 0x"
                      << int(expectedMemory[i]);
        break;
      }
  }

  void CheckAll(const std::vector<DataCase>& cases) {
    for (const DataCase& c : cases) Check(c);
  }
};
