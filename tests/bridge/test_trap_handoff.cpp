// The interpreter's side of the trap, with this program's own dispatcher
// behind it (the program links the CPU alone): what the dispatcher is
// handed, and that EIP is set past the trap after it returns, whatever the
// service wrote there.
#include "cpu/service_trap.h"
#include "trap_fixture.h"

namespace {

struct Seen {
  int calls = 0;
  uint32_t number = 0;
  uint32_t esp = 0;
  uint32_t argument1 = 0;
  CpuState* cpu = nullptr;
};
Seen Last;

int RecordingDispatcher(CpuState& cpu, uint32_t serviceNumber) {
  ++Last.calls;
  Last.number = serviceNumber;
  Last.esp = cpu.Gpr[ESP];
  Last.argument1 = MemRead32(cpu.Gpr[ESP] + 4);
  Last.cpu = &cpu;
  cpu.Eip = 0xDEADBEEF;  // a service trying to redirect the guest
  cpu.Gpr[EAX] = 0x5E7;  // and leaving a result
  return 0;
}

class TrapHandoff : public TrapFixture {
 protected:
  void SetUp() override {
    TrapFixture::SetUp();
    InstallServiceHandler(RecordingDispatcher);
  }
};

TEST_F(TrapHandoff, DispatcherGetsTheNumberAndTheContextAsFetched) {
  for (uint32_t number : {0x00000001u, 0x00010000u, 0x12345678u, 0xFFFFFFFFu}) {
    Last = {};
    PutTrap(number);
    PutArgument(1, number ^ 0xA5A5A5A5);
    StepInstruction(cpu);
    ASSERT_EQ(Last.calls, 1);
    EXPECT_EQ(Last.number, number) << "the four bytes after 0F FF, least significant first";
    EXPECT_EQ(Last.cpu, &cpu);
    EXPECT_EQ(Last.esp, TrapStack);
    EXPECT_EQ(Last.argument1, number ^ 0xA5A5A5A5);
    EXPECT_EQ(cpu.Gpr[ESP], TrapStack) << "neither side removes the arguments";
  }
}

TEST_F(TrapHandoff, EipWrittenByTheServiceIsOverriddenButEaxIsKept) {
  struct {
    uint32_t at;
    std::initializer_list<uint8_t> prefixes;
    uint32_t next;
    // clang-format off
  } rows[] = {
      {TrapCode, {}, TrapCode + 6},
      {TrapCode + 0x101, {}, TrapCode + 0x107},  // odd address
      {TrapCode + 0x200, {0x3E}, TrapCode + 0x207},  // DS override in front
  };
  // clang-format on
  for (const auto& row : rows) {
    PutTrap(0x10000, row.at, row.prefixes);
    StepInstruction(cpu);
    EXPECT_EQ(cpu.Eip, row.next) << std::hex << row.at;
    EXPECT_EQ(cpu.Gpr[EAX], 0x5E7u);
  }
}

TEST_F(TrapHandoff, TrapInsideARunContinuesWithTheNextInstruction) {
  // trap; trap: the second runs at the address right after the first.
  PutTrap(1, TrapCode);
  PutTrap(2, TrapCode + 6);
  cpu.Eip = TrapCode;
  Last = {};
  StepInstruction(cpu);
  StepInstruction(cpu);
  EXPECT_EQ(Last.calls, 2);
  EXPECT_EQ(Last.number, 2u);
  EXPECT_EQ(cpu.Eip, TrapCode + 12);
}

}  // namespace
