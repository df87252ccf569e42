// x87 instructions through the decoder: bytes in a local buffer, stepped
// with StepInstruction on the fixture's context.
#pragma once

#include <cstring>
#include <vector>

#include "cpu/step.h"
#include "tests/fpu/fpu_test_fixture.h"

class FpuStep : public FpuTest {
 protected:
  alignas(4) uint8_t code[32];

  // Runs the instructions one step each; EIP must end past the last byte.
  void Step(const std::vector<uint8_t>& bytes, int steps = 1) {
    std::memset(code, 0x90, sizeof code);
    std::memcpy(code, bytes.data(), bytes.size());
    cpu.Eip = GuestAddress(code);
    for (int i = 0; i < steps; ++i) StepInstruction(cpu);
    EXPECT_EQ(cpu.Eip, GuestAddress(code) + bytes.size());
  }
  static std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
  static std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};
