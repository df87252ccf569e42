// The driver loop RunUntilEip: it compiles the step's body a second time, so
// it must end where a RunSlice loop ends, leave exactly the state that
// stepping leaves, and still call whatever routine Step holds.
#include "cpu/stack.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

// Where the guest code returns to; no instruction lives there.
constexpr uint32_t Sentinel = Data + 0x8000;

// Sums 10..1 in a loop, moves the sum through the stack and memory, calls a
// routine that adds one, compares and sets a byte, converts with MOVZX and a 0x66 prefix, and fills
// five bytes with REP STOSB, which takes several slices; then returns.
// clang-format off
const std::vector<uint8_t> Program = Cat({
    {0xB9}, Le32(10),              // mov ecx, 10
    {0x31, 0xC0},                  // xor eax, eax
    {0x01, 0xC8},                  // L: add eax, ecx
    {0x49},                        // dec ecx
    {0x75, 0xFB},                  // jnz L
    {0x50},                        // push eax
    {0x5B},                        // pop ebx
    {0xA3}, Le32(Data),            // mov [Data], eax
    {0xE8}, Le32(2),               // call F
    {0xEB, 0x02},                  // jmp over F
    {0x43},                        // F: inc ebx
    {0xC3},                        //    ret
    {0x83, 0xFB, 0x38},            // cmp ebx, 56
    {0x0F, 0x94, 0xC2},            // sete dl
    {0x0F, 0xB6, 0xF2},            // movzx esi, dl
    {0x66, 0x05}, Le16(0x1234),    // add ax, 0x1234
    {0xBF}, Le32(Data + 16),       // mov edi, Data + 16
    {0xB9}, Le32(5),               // mov ecx, 5
    {0xB0, 0xAB},                  // mov al, 0xAB
    {0xF3, 0xAA},                  // rep stosb
    {0xC3},                        // ret
});
// clang-format on

class RunUntilTest : public StepFixture {
 protected:
  struct Outcome {
    uint32_t gpr[8];
    uint32_t eip, eflags;
    std::vector<uint8_t> data;
  };

  void Start() {
    Reset();
    Code(Program);
    Push32(cpu, Sentinel);
  }

  Outcome Seen() const {
    Outcome out;
    std::memcpy(out.gpr, cpu.Gpr, sizeof out.gpr);
    out.eip = cpu.Eip;
    out.eflags = cpu.Eflags;
    const uint8_t* data = static_cast<const uint8_t*>(GuestPointer(Data));
    out.data.assign(data, data + 32);
    return out;
  }
};

TEST_F(RunUntilTest, EndsAtTheSentinelWithTheStateThatSteppingLeaves) {
  Start();
  while (cpu.Eip != Sentinel) RunSlice(cpu);
  const Outcome stepped = Seen();

  Start();
  RunUntilEip(cpu, Sentinel);
  const Outcome run = Seen();

  EXPECT_EQ(run.eip, Sentinel);
  for (uint32_t reg = 0; reg < 8; ++reg) EXPECT_EQ(run.gpr[reg], stepped.gpr[reg]) << "register " << reg;
  EXPECT_EQ(run.eflags, stepped.eflags);
  EXPECT_EQ(run.data, stepped.data);
  EXPECT_EQ(LazyFlags.Kind, FlagsCurrent);

  // The program itself did what it says, so the comparison is not of two
  // runs that went wrong alike.
  EXPECT_EQ(run.gpr[EBX], 56u);
  EXPECT_EQ(run.gpr[ESI], 1u);           // EBX was 56
  EXPECT_EQ(run.gpr[EAX], 0x000012ABu);  // 55 + 0x1234 in AX, then AL
  EXPECT_EQ(run.gpr[ECX], 0u);
  EXPECT_EQ(run.gpr[EDI], Data + 21);
  EXPECT_EQ(run.gpr[ESP], StackTop);
  EXPECT_EQ(MemRead32(Data), 55u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(MemRead8(Data + 16 + i), 0xABu) << "byte " << i;
  EXPECT_EQ(MemRead8(Data + 21), 0u);
}

TEST_F(RunUntilTest, DoesNothingWhenEipIsAlreadyTheSentinel) {
  Start();
  cpu.Eip = Sentinel;
  const Outcome before = Seen();
  RunUntilEip(cpu, Sentinel);
  const Outcome after = Seen();
  for (uint32_t reg = 0; reg < 8; ++reg) EXPECT_EQ(after.gpr[reg], before.gpr[reg]) << "register " << reg;
  EXPECT_EQ(after.eip, Sentinel);
  EXPECT_EQ(after.eflags, before.eflags);
}

// A step routine of the test's own: it counts its calls and hands the
// context back to StepInstruction without executing anything.
uint32_t SlicesTaken = 0;
uint32_t CountingStep(CpuState& cpu) {
  ++SlicesTaken;
  cpu.Step = StepInstruction;
  return 0;
}

TEST_F(RunUntilTest, CallsTheRoutineThatStepHoldsAtEverySlice) {
  Start();
  while (cpu.Eip != Sentinel) RunSlice(cpu);
  const Outcome stepped = Seen();

  Start();
  SlicesTaken = 0;
  cpu.Step = CountingStep;
  RunUntilEip(cpu, Sentinel);
  const Outcome run = Seen();

  EXPECT_EQ(SlicesTaken, 1u);
  EXPECT_EQ(cpu.Step, StepInstruction);
  for (uint32_t reg = 0; reg < 8; ++reg) EXPECT_EQ(run.gpr[reg], stepped.gpr[reg]) << "register " << reg;
  EXPECT_EQ(run.eflags, stepped.eflags);
}

}  // namespace
