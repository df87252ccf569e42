// What the guest learns of its processor: CPUID's leaves (a family 6
// processor with the x87 unit, TSC, CMPXCHG8B and CMOV and nothing else) and
// RDTSC's counter on the virtual clock.
#include <cstring>
#include <string>

#include "cpu/ops_processor.h"
#include "tests/cpu/test_step_fixture.h"

namespace {

constexpr uint32_t AllStatus = InitialEflags | StatusFlags;
constexpr uint32_t Leaf1Eax = 0x00000600;  // family 6, model 0, stepping 0
constexpr uint32_t Leaf1Edx = 0x00008111;  // FPU, TSC, CX8, CMOV

using ProcessorTest = StepFixture;

TEST_F(ProcessorTest, CpuidLeaves) {
  // clang-format off
  RunAll({
      {"0F A2 CPUID 1: the signature and the features; ECX on entry is not read", {0x0F, 0xA2},
       {{EAX, 1}, {EBX, 9}, {ECX, 9}, {EDX, 9}}, {}, At(2), {{EAX, Leaf1Eax}, {EBX, 0}, {ECX, 0}, {EDX, Leaf1Edx}},
       {}, AllStatus, AllStatus},
      {"66 0F A2 CPUID 1 under 0x66 writes whole registers", {0x66, 0x0F, 0xA2}, {{EAX, 0xFFFF0001}, {EDX, 9}}, {},
       At(3), {{EAX, Leaf1Eax}, {EDX, Leaf1Edx}}},
      {"0F A2 CPUID 2: above the maximum, the highest basic leaf answers", {0x0F, 0xA2}, {{EAX, 2}, {EBX, 9}}, {},
       At(2), {{EAX, Leaf1Eax}, {EBX, 0}, {EDX, Leaf1Edx}}},
      {"0F A2 CPUID 0x80000000: no extended range, so its answer is below 0x80000000", {0x0F, 0xA2},
       {{EAX, 0x80000000}}, {}, At(2), {{EAX, Leaf1Eax}, {EDX, Leaf1Edx}}},
      {"0F A2 CPUID 0xFFFFFFFF", {0x0F, 0xA2}, {{EAX, 0xFFFFFFFF}, {ECX, 3}}, {}, At(2),
       {{EAX, Leaf1Eax}, {ECX, 0}, {EDX, Leaf1Edx}}},
  });
  // clang-format on
}

TEST_F(ProcessorTest, CpuidLeafZeroNamesTheVendorAndTheMaximum) {
  Code({0x0F, 0xA2});
  cpu.Gpr[ECX] = 5;
  StepInstruction(cpu);
  EXPECT_EQ(cpu.Gpr[EAX], 1u) << "the highest basic leaf";
  char vendor[13] = {};
  std::memcpy(vendor, &cpu.Gpr[EBX], 4);
  std::memcpy(vendor + 4, &cpu.Gpr[EDX], 4);
  std::memcpy(vendor + 8, &cpu.Gpr[ECX], 4);
  EXPECT_EQ(std::string(vendor), "TarnTarnTarn") << "EBX, EDX, ECX";
}

TEST(Cpuid, ClaimsExactlyWhatTarnExecutes) {
  struct Bit {
    uint32_t bit;
    const char* name;
    bool present;
  };
  // clang-format off
  const Bit bits[] = {
      {0, "FPU", true}, {1, "VME", false}, {2, "DE", false}, {3, "PSE", false},
      {4, "TSC", true}, {5, "MSR", false}, {6, "PAE", false}, {7, "MCE", false},
      {8, "CX8", true}, {9, "APIC", false}, {11, "SEP", false}, {12, "MTRR", false},
      {13, "PGE", false}, {14, "MCA", false}, {15, "CMOV", true}, {16, "PAT", false},
      {19, "CLFSH", false}, {23, "MMX", false}, {24, "FXSR", false}, {25, "SSE", false},
      {26, "SSE2", false}, {28, "HTT", false},
  };
  // clang-format on
  CpuState cpu{};
  cpu.Gpr[EAX] = 1;
  AnswerCpuid(cpu);
  EXPECT_EQ((cpu.Gpr[EAX] >> 8) & 0xF, 6u) << "family";
  for (const Bit& b : bits) EXPECT_EQ((cpu.Gpr[EDX] >> b.bit) & 1, b.present ? 1u : 0u) << b.name;
  EXPECT_EQ(cpu.Gpr[ECX], 0u) << "no SSE3 or later";
}

TEST(TimeStamp, CountsVirtualMillisecondsAndEveryRead) {
  struct Read {
    uint32_t tick;
    uint64_t count;
    const char* why;
  };
  // clang-format off
  const Read reads[] = {
      {0, 1, "the first read at the clock's start"},
      {0, 2, "the clock has not moved: one more"},
      {5, 5000003, "5 ms later"},
      {0xFFFFFFFF, 0xFFFFFFFFull * 1000000 + 4, "the last tick before the wrap"},
      {3, 0x100000003ull * 1000000 + 5, "across the wrap the counter goes on forward"},
      {3, 0x100000003ull * 1000000 + 6, "and on"},
  };
  // clang-format on
  TimeStampCounter counter{};
  for (const Read& r : reads) EXPECT_EQ(ReadTimeStamp(counter, r.tick), r.count) << r.why;
}

TEST_F(ProcessorTest, RdtscCountsForwardWithTheVirtualClock) {
  Code({0x0F, 0x31, 0x0F, 0x31, 0x66, 0x0F, 0x31});
  cpu.Eflags = AllStatus;
  const auto read = [this] {
    StepInstruction(cpu);
    return static_cast<uint64_t>(cpu.Gpr[EDX]) << 32 | cpu.Gpr[EAX];
  };
  const uint64_t first = read();
  EXPECT_EQ(cpu.Eip, At(2));
  Sleep(10);  // moves the virtual clock on by 10 ms at once
  const uint64_t second = read();
  EXPECT_GE(second - first, 10 * TimeStampPerMillisecond + 1);
  const uint64_t third = read();
  EXPECT_GT(third, second) << "every read counts";
  EXPECT_EQ(cpu.Eip, At(7)) << "0x66 changes nothing";
  EXPECT_EQ(cpu.Eflags, AllStatus);
  for (uint32_t reg : {ECX, EBX, ESI, EDI}) EXPECT_EQ(cpu.Gpr[reg], 0u);
}

}  // namespace
