// The real interpreter and dispatcher: numbers without a service leave the
// guest exactly as it was, apart from EIP past the trap.
#include <vector>

#include "bridge/service_tables.h"
#include "trap_fixture.h"

namespace {

struct UnservedCase {
  uint32_t number;
  const char* why;
};

// clang-format off
const UnservedCase Unserved[] = {
    {0, "no service has number 0"},
    {82, "first number after the window services"},
    {0xFFFF, "last number below the exit service"},
    {0x1003F, "first number after the system services"},
    {0x1FFFF, "last number below the drawing services"},
    {0x2001C, "first number after the drawing services"},
    {0x7FFFFFFF, "largest positive number"},
    {0x80000000, "negative when read signed"},
    {0xFFFFFFFF, "-1 when read signed"},
};
// clang-format on

using DispatcherNumbers = TrapFixture;

TEST_F(DispatcherNumbers, NumbersWithoutAServiceOnlyMoveEipPastTheTrap) {
  for (const UnservedCase& row : Unserved) {
    SCOPED_TRACE(row.why);
    PutTrap(row.number);
    PutArgument(1, 0xC0DE);  // an exit code, should the number reach the exit service
    uint32_t before[8];
    std::memcpy(before, cpu.Gpr, sizeof before);
    const std::vector<uint8_t> memory(static_cast<uint8_t*>(GuestPointer(TrapRegion)),
                                      static_cast<uint8_t*>(GuestPointer(TrapRegion)) + TrapRegionSize);

    StepInstruction(cpu);

    EXPECT_EQ(cpu.Eip, TrapCode + 6) << std::hex << row.number;
    for (uint32_t reg = 0; reg < 8; ++reg) EXPECT_EQ(cpu.Gpr[reg], before[reg]) << "register " << reg;
    EXPECT_EQ(std::memcmp(memory.data(), GuestPointer(TrapRegion), TrapRegionSize), 0) << "guest memory changed";
  }
}

TEST_F(DispatcherNumbers, PrefixBytesAreConsumedBeforeTheTrap) {
  PutTrap(0, TrapCode, {0x2E, 0xF3});  // CS override, REP: neither changes the trap
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Eip, TrapCode + 8);
  EXPECT_EQ(cpu.Gpr[EAX], 0x11111111u);
}

TEST_F(DispatcherNumbers, OperandSizePrefixMakesTheExitTrapAnUndefinedInstruction) {
  PutTrap(0x10000, TrapCode, {0x66});  // the exit service
  PutArgument(1, 9);
  StepInstruction(cpu);  // still here: the process did not end
  EXPECT_EQ(cpu.Gpr[EAX], 0x11111111u);
}

}  // namespace
