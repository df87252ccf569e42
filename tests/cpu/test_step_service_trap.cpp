// The service trap's hook, in a program that links the CPU alone: a trap
// with nothing behind it does what a number without a service does, and
// what is installed behind it is what the trap calls.
#include "cpu/service_trap.h"
#include "test_step_fixture.h"

namespace {

uint32_t Calls = 0;
uint32_t LastNumber = 0;

int CountingHandler(CpuState& cpu, uint32_t serviceNumber) {
  ++Calls;
  LastNumber = serviceNumber;
  cpu.Gpr[EAX] = 0x5E7;
  return 0;
}

class ServiceTrapTest : public StepFixture {
 protected:
  void SetUp() override {
    StepFixture::SetUp();
    InstallServiceHandler(nullptr);  // whatever this program may have installed
  }
  void TearDown() override {
    InstallServiceHandler(nullptr);
    StepFixture::TearDown();
  }
};

// EAX, the other registers and memory as they were, EIP past the number:
// the fixture checks all that it is not told changes.
TEST_F(ServiceTrapTest, WithNothingInstalledEveryNumberOnlyMovesEipPastTheTrap) {
  // clang-format off
  RunAll({
      {"0F FF 00010000: not even the exit service ends anything", Cat({{0x0F, 0xFF}, Le32(0x10000)}),
       {{EAX, 0x12345678}}, {}, At(6)},
      {"0F FF 00000001: nor does a table number", Cat({{0x0F, 0xFF}, Le32(1)}), {{EAX, 0x12345678}}, {}, At(6)},
  });
  // clang-format on
}

TEST_F(ServiceTrapTest, TheInstalledHandlerServesUntilNullPutsBackNothing) {
  Calls = 0;
  InstallServiceHandler(CountingHandler);
  Code(Cat({{0x0F, 0xFF}, Le32(0x20005), {0x0F, 0xFF}, Le32(0x20006)}));
  StepInstruction(cpu);
  EXPECT_EQ(Calls, 1u);
  EXPECT_EQ(LastNumber, 0x20005u);
  EXPECT_EQ(cpu.Gpr[EAX], 0x5E7u);

  InstallServiceHandler(nullptr);  // must not leave the trap calling null
  cpu.Gpr[EAX] = 0;
  StepInstruction(cpu);
  EXPECT_EQ(Calls, 1u);
  EXPECT_EQ(cpu.Gpr[EAX], 0u);
  EXPECT_EQ(cpu.Eip, At(12));
}

}  // namespace
