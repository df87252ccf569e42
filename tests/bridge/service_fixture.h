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

#include "bridge/service_dispatcher.h"
#include "cpu/cpu_state.h"
#include "cpu/guest_memory.h"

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

// Standard error redirected into a temporary file until Finish().
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    file_ = std::tmpfile();
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() { Finish(); }
  std::string Finish() {
    if (file_ == nullptr) return text_;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::rewind(file_);
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) text_.append(chunk, n);
    std::fclose(file_);
    file_ = nullptr;
    return text_;
  }

 private:
  int saved_ = -1;
  FILE* file_ = nullptr;
  std::string text_;
};
