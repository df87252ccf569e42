// Calls one service the way a stub does, without the interpreter: the
// arguments in the slots above ESP, EAX holding a marker so that a service
// that leaves EAX alone can be told from one that writes it. Guest addresses
// are host addresses, so host arrays serve as guest buffers.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "stderr_capture.h"
#include "bridge/service_dispatcher.h"
#include "cpu/cpu_state.h"
#include "memory/guest_memory.h"

constexpr uint32_t EaxMarker = 0x5EED5EED;

inline uint32_t G(const void* pointer) { return GuestAddress(pointer); }

class ServiceTest : public ::testing::Test {
 protected:
  CpuState cpu{};
  uint32_t stack[32] = {};

  // EAX after service `number` with `args` in slots 1, 2, ...
  uint32_t Call(uint32_t number, std::initializer_list<uint32_t> args) {
    EXPECT_LT(args.size(), std::size(stack));
    std::memset(stack, 0, sizeof stack);
    stack[0] = 0xDEADBEEF;  // the stub's return address: never read
    uint32_t k = 1;
    for (uint32_t value : args) stack[k++] = value;
    cpu.Gpr[ESP] = G(stack);
    cpu.Gpr[EAX] = EaxMarker;
    ServiceDispatcher(cpu, number);
    EXPECT_EQ(cpu.Gpr[ESP], G(stack)) << "service 0x" << std::hex << number << " moved ESP";
    return cpu.Gpr[EAX];
  }
};

using test_support::StderrCapture;
