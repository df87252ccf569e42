// The exit service ends the process inside the trap, with the code in
// argument 1, after the instruction count report when counting is on.
#include <cstdlib>

#include "bridge/service_tables.h"
#include "run/instruction_count.h"
#include "trap_fixture.h"

namespace {

struct ExitCase {
  uint32_t code;
  int status;  // what the parent sees: the host keeps the low 8 bits
  const char* why;
};

// clang-format off
const ExitCase Exits[] = {
    {0, 0, "success"},
    {1, 1, "smallest failure"},
    {0x2A, 0x2A, "an ordinary code"},
    {0xFF, 0xFF, "largest status the host passes on"},
    {0x1234, 0x34, "a wider code: read as 32 bits, truncated by the host"},
};
// clang-format on

class ExitService : public TrapFixture {
 protected:
  void SetUp() override {
    TrapFixture::SetUp();
    unsetenv("TARN_COUNT_INSTRUCTIONS");
  }

  void PutExitTrap(uint32_t code) {
    PutTrap(0x10000);  // the exit service
    PutArgument(1, code);
  }
};

TEST_F(ExitService, EndsTheProcessWithTheCodeOfArgumentOne) {
  for (const ExitCase& row : Exits) {
    SCOPED_TRACE(row.why);
    PutExitTrap(row.code);
    EXPECT_EXIT(StepInstruction(cpu), ::testing::ExitedWithCode(row.status), "^$");
  }
}

TEST_F(ExitService, ReadsArgumentOneAboveWhereverEspStands) {
  // Not the first instruction of a stub: ESP is odd and the slot at ESP
  // holds no return address; slot 1 is still ESP + 4.
  cpu.Gpr[ESP] = TrapStack - 0x23;
  MemWrite32(cpu.Gpr[ESP], 77);
  PutExitTrap(5);
  MemWrite32(cpu.Gpr[ESP] + 8, 99);
  EXPECT_EXIT(StepInstruction(cpu), ::testing::ExitedWithCode(5), "^$");
}

TEST_F(ExitService, ReportsTheInstructionCountFirstWhenCounting) {
  PutExitTrap(3);
  EXPECT_EXIT(
      {
        setenv("TARN_COUNT_INSTRUCTIONS", "1", 1);
        GuestInstructions = 1234;
        StepInstruction(cpu);
      },
      ::testing::ExitedWithCode(3), "^tarn: 1234 guest instructions\n$");
}

}  // namespace
