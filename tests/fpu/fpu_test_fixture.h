// A CPU context for driving FpuEscape directly. Memory operands live in a
// local buffer: a guest address is the host address of the same byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu/cpu_state.h"
#include "fpu/fpu_escape.h"
#include "fpu/fpu_state.h"
#include "memory/guest_memory.h"

// An address in the never-mapped first page: an encoding that must not touch
// memory gets it, so any access ends the test with a fault.
constexpr uint32_t UnmappedAddress = 0x10;

inline uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return bits;
}
inline double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}
inline uint32_t Bits32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

constexpr uint64_t QuietNaNBits = 0x7FF8000000000000ull;
constexpr uint64_t SignallingNaNBits = 0x7FF0000000000123ull;
constexpr uint64_t InfinityBits = 0x7FF0000000000000ull;

// One register-form instruction on ST0 and ST1 given as bits, and the bits
// it leaves in ST(at).
struct TwoRegisterCase {
  const char* what;
  uint32_t opcode;
  uint32_t modrm;
  uint64_t st0;
  uint64_t st1;
  int32_t at;
  uint64_t expected;
};

class FpuTest : public ::testing::Test {
 protected:
  CpuState cpu{};
  alignas(8) uint8_t buffer[64];

  void SetUp() override {
    InitCpu(cpu);
    FpuInit(cpu.Fpu);
    std::memset(buffer, 0xA5, sizeof buffer);
  }
  void TearDown() override { ReleaseCpuMemory(cpu); }

  FpuState& fpu() { return cpu.Fpu; }

  uint32_t At(uint32_t offset = 0) { return GuestAddress(buffer + offset); }

  // A memory form D8+escape /reg on the buffer.
  void Memory(uint32_t opcode, uint32_t reg, uint32_t offset = 0) {
    FpuEscape(cpu.Fpu, opcode - 0xD8, (reg << 3) | 0x05, At(offset));
  }
  // A register form: opcode D8..DF and its ModRM byte C0..FF.
  void Register(uint32_t opcode, uint32_t modrm) { FpuEscape(cpu.Fpu, opcode - 0xD8, modrm, FpuRegisterOperand(cpu)); }

  void Push(double value) { FpuPush(cpu.Fpu, value); }
  // By bits, never through a double return, which would quiet a signalling NaN.
  void PushBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, 8);
    FpuPush(cpu.Fpu, value);
  }
  // ST(i), as a value and as bits.
  double St(int i) { return cpu.Fpu.regs[FpuStackIndex(cpu.Fpu, i)]; }
  uint64_t StBits(int i) {
    uint64_t bits;
    std::memcpy(&bits, &cpu.Fpu.regs[FpuStackIndex(cpu.Fpu, i)], 8);
    return bits;
  }
  int32_t StTag(int i) { return cpu.Fpu.tags[FpuStackIndex(cpu.Fpu, i)]; }

  // Runs c on a fresh unit and returns the bits of ST(c.at) afterwards.
  uint64_t Run(const TwoRegisterCase& c) {
    FpuInit(cpu.Fpu);
    PushBits(c.st1);
    PushBits(c.st0);
    Register(c.opcode, c.modrm);
    return StBits(c.at);
  }

  void Put16(uint32_t value, uint32_t offset = 0) { MemWrite16(At(offset), value); }
  void Put32(uint32_t value, uint32_t offset = 0) { MemWrite32(At(offset), value); }
  void Put64(uint64_t value, uint32_t offset = 0) {
    MemWrite32(At(offset), static_cast<uint32_t>(value));
    MemWrite32(At(offset + 4), static_cast<uint32_t>(value >> 32));
  }
  void PutBytes(const std::vector<uint8_t>& bytes, uint32_t offset = 0) {
    std::memcpy(buffer + offset, bytes.data(), bytes.size());
  }
  uint64_t Get64(uint32_t offset = 0) {
    return MemRead32(At(offset)) | (static_cast<uint64_t>(MemRead32(At(offset + 4))) << 32);
  }
  std::vector<uint8_t> Bytes(uint32_t count, uint32_t offset = 0) {
    return std::vector<uint8_t>(buffer + offset, buffer + offset + count);
  }

  uint32_t ConditionCodes() { return cpu.Fpu.statusWord & (FpuC0 | FpuC1 | FpuC2 | FpuC3); }

  void SetRounding(int32_t mode) {
    Put16(0x037F | (static_cast<uint32_t>(mode) << 10), 60);
    Memory(0xD9, 5, 60);  // FLDCW
  }
};

// Field-by-field equality of two FPU states; register values by their bits.
inline void ExpectSameFpu(const FpuState& expected, const FpuState& actual) {
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Bits(expected.regs[i]), Bits(actual.regs[i])) << "register " << i;
    EXPECT_EQ(expected.tags[i], actual.tags[i]) << "tag " << i;
  }
  EXPECT_EQ(expected.controlWord, actual.controlWord);
  EXPECT_EQ(expected.roundingControl, actual.roundingControl);
  EXPECT_EQ(expected.statusWord, actual.statusWord);
  EXPECT_EQ(expected.top, actual.top);
}
