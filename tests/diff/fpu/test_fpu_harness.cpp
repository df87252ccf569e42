// The native side alone: the sequences give the hardware's known answers,
// the host's own x87 state survives a run, and every row of the tables stays
// in the normal range on the CPU. Needs no interpreter.
#include <fenv.h>
#include <signal.h>

#include <array>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "tests/diff/fpu/fpu_compare.h"
#include "tests/diff/fpu/fpu_forms.h"
#include "tests/diff/fpu/fpu_operands.h"
#include "tests/diff/fpu/fpu_runners.h"

namespace {

using enum MemKind;
using enum Domain;
using enum Rounding;
using enum StatusStore;
using enum EflagsUse;

constexpr uint32_t Offset(uint32_t address) { return address - FpuDataBase; }

class FpuHarness : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MapFpuAreas(), ""); }

  // Runs the form natively from the given values and rounding control.
  FpuRunResult Run(const FpuForm& form, std::initializer_list<double> stack, uint64_t memory = 0, uint16_t rounding = 0,
                   std::array<uint8_t, 2> eflags = {}) {
    FpuCase c = {};
    c.form = &form;
    std::memcpy(c.eflags, eflags.data(), 2);
    c.controlWord = static_cast<uint16_t>(DoublePrecisionControlWord | (rounding << 10));
    int k = 0;
    for (double value : stack) c.stack[k++] = value;
    std::memcpy(c.memory, &memory, 8);
    uint32_t end = WriteSequence(form);
    PrepareData(c);
    return RunFpuNative(end);
  }

  static double Out(const FpuRunResult& run, int k) {
    double value;
    std::memcpy(&value, run.data + Offset(FpuStackOutSlots) + 8 * k, 8);
    return value;
  }
  static uint16_t Status(const FpuRunResult& run) {
    uint16_t value;
    std::memcpy(&value, run.data + Offset(FpuStatusSlot), 2);
    return value;
  }
  // The status flags after the row: the LAHF image and OF.
  static std::array<uint8_t, 2> Eflags(const FpuRunResult& run) {
    return {run.data[Offset(FpuEflagsOutSlot)], run.data[Offset(FpuEflagsOutSlot) + 1]};
  }
  static uint32_t Memory32(const FpuRunResult& run) {
    uint32_t value;
    std::memcpy(&value, run.data + Offset(FpuMemorySlot), 4);
    return value;
  }
};

const FpuForm Add = {"fadd st0, st1", "D8 C1", 2, 2, NoMemory, Wide, Unused, Nearest, Memory, StatusRounded};
const FpuForm Divide = {"fdiv st0, st1", "D8 F1", 2, 2, NoMemory, Wide, Unused, Nearest, Memory, StatusRounded};
const FpuForm StoreSingle = {"fst m32", "D9 15 m", 1, 1, Real32, Wide, Unused, Nearest, Memory, StatusRounded};
const FpuForm StoreInteger = {"fistp m32", "DB 1D m", 1, 0, Int32, Wide, Unused, All, Memory, StatusRounded};
const FpuForm CompareTwo = {"fcom st1", "D8 D1", 2, 2, NoMemory, Compare, Unused, Nearest, ViaAx, StatusAll};
const FpuForm CompareAndPopTwice = {"fucompp", "DA E9", 3, 1, NoMemory, Compare, Unused, Nearest, ViaAx, StatusAll};
// clang-format off
const FpuForm Nothing = {"nop", "90", 0, 0, NoMemory, Unused, Unused, Nearest, Memory, StatusExact, nullptr, WithEflags};
const FpuForm CompareIntoEflags = {"fcomi st1", "DB F1", 2, 2, NoMemory, Compare, Unused, Nearest, Memory, StatusAll,
                                   nullptr, WithEflags};
// clang-format on

TEST_F(FpuHarness, ArithmeticIsRoundedToDouble) {
  FpuRunResult run = Run(Add, {1.0, 2.0});
  EXPECT_EQ(Out(run, 0), 3.0);
  EXPECT_EQ(Out(run, 1), 2.0);
  EXPECT_EQ(Status(run) & 0x3800, 0x3000) << "two loads leave TOP at 6";
  // Under extended precision 1/3 would be rounded twice on its way out; the
  // double-precision control word gives the correctly rounded quotient.
  EXPECT_EQ(Out(Run(Divide, {1.0, 3.0}), 0), 1.0 / 3.0);
  // 1 + 2^-53 + 2^-64 rounds up to 1 + 2^-52 once; rounded to 64 bits first
  // it would be the tie 1 + 2^-53 and then round to even, to 1.
  EXPECT_EQ(Out(Run(Add, {1.0, 0x1.002p-53}), 0), 1.0 + 0x1p-52);
}

TEST_F(FpuHarness, NarrowingAndIntegerStoresFollowTheRoundingControl) {
  EXPECT_EQ(Memory32(Run(StoreSingle, {0.1})), 0x3DCCCCCDu);
  struct Row {
    double value;
    int32_t expected[4];  // nearest, down, up, toward zero
  };
  // clang-format off
  const Row rows[] = {
      {2.5, {2, 2, 3, 2}},
      {-2.5, {-2, -3, -2, -2}},
      {3.5, {4, 3, 4, 3}},
      {-0.25, {0, -1, 0, 0}},
  };
  // clang-format on
  for (const Row& row : rows)
    for (uint16_t rc = 0; rc < 4; ++rc)
      EXPECT_EQ(static_cast<int32_t>(Memory32(Run(StoreInteger, {row.value}, 0, rc))), row.expected[rc])
          << row.value << " under rounding control " << rc;
}

TEST_F(FpuHarness, CompareStatusReachesTheDataAreaThroughAx) {
  struct Row {
    double st0, st1;
    uint16_t status;  // TOP 6, C3 C2 C0
  };
  const Row rows[] = {{1.0, 2.0, 0x3100}, {2.0, 1.0, 0x3000}, {1.0, 1.0, 0x7000}, {0.0, -0.0, 0x7000}};
  for (const Row& row : rows)
    EXPECT_EQ(Status(Run(CompareTwo, {row.st0, row.st1})), row.status) << row.st0 << " " << row.st1;
  FpuRunResult run = Run(CompareAndPopTwice, {5.0, 5.0, 7.0});
  EXPECT_EQ(Status(run), 0x7800) << "equal, and TOP 7 after two pops";
  EXPECT_EQ(Out(run, 0), 7.0);
}

// Every state of the six status flags reaches the row and comes back from
// it; FCOMI replaces them with its result.
TEST_F(FpuHarness, StatusFlagsAreLoadedBeforeTheRowAndStoredAfterIt) {
  for (uint32_t flags = 0; flags < 64; ++flags) {
    // CF PF AF ZF SF where LAHF puts them (bits 0, 2, 4, 6, 7), then OF.
    const uint8_t image = static_cast<uint8_t>(0x02 | (flags & 1) | (flags & 2) << 1 | (flags & 4) << 2 |
                                               (flags & 8) << 3 | (flags & 16) << 3);
    const std::array<uint8_t, 2> before = {image, static_cast<uint8_t>(flags >> 5)};
    EXPECT_EQ(Eflags(Run(Nothing, {}, 0, 0, before)), before) << flags;
  }
  struct Row {
    double st0, st1;
    uint8_t image;  // ZF PF CF, bit 1
  };
  const Row rows[] = {{1.0, 2.0, 0x03}, {2.0, 1.0, 0x02}, {1.0, 1.0, 0x42}, {0.0, -0.0, 0x42}};
  for (const Row& row : rows) {
    FpuRunResult run = Run(CompareIntoEflags, {row.st0, row.st1}, 0, 0, {0xD7, 1});
    EXPECT_EQ(Eflags(run), (std::array<uint8_t, 2>{row.image, 0})) << row.st0 << " " << row.st1;
    EXPECT_EQ(Status(run), 0x3000) << "condition codes as the loads left them";
  }
}

TEST_F(FpuHarness, HostStateSurvivesARun) {
  ASSERT_EQ(fesetround(FE_DOWNWARD), 0);
  volatile double one = 1.0, three = 3.0;
  double before = one / three;
  Run(Add, {1.0, 2.0});  // loads rounding to nearest into the unit
  EXPECT_EQ(fegetround(), FE_DOWNWARD);
  EXPECT_EQ(one / three, before);
  fesetround(FE_TONEAREST);
}

// Bytes that fault or never end fail their case instead of the test
// program, and the host's x87 state comes back all the same.
TEST_F(FpuHarness, FaultsAndRunawaysBecomeResults) {
  const FpuForm nullRead = {"mov eax, [0]", "A1 00 00 00 00", 1,       1,      NoMemory,
                            Wide,           Unused,           Nearest, Memory, StatusExact};
  const FpuForm endless = {"jmp $", "EB FE", 1, 1, NoMemory, Wide, Unused, Nearest, Memory, StatusExact};
  ASSERT_EQ(fesetround(FE_DOWNWARD), 0);
  FpuRunResult fault = Run(nullRead, {1.0});
  EXPECT_EQ(fault.outcome, Outcome::Faulted);
  EXPECT_EQ(fault.signal, SIGSEGV);
  EXPECT_EQ(fault.faultAddress, 0u);
  EXPECT_EQ(fegetround(), FE_DOWNWARD);
  EXPECT_EQ(Run(endless, {1.0}).outcome, Outcome::Runaway);
  EXPECT_EQ(fegetround(), FE_DOWNWARD);
  fesetround(FE_TONEAREST);
  EXPECT_EQ(Run(Add, {1.0, 2.0}).outcome, Outcome::Completed);
}

TEST_F(FpuHarness, UntouchedBytesKeepTheFill) {
  FpuRunResult run = Run(Add, {1.0, 2.0});
  for (uint32_t k = 2; k < 8; ++k)
    for (uint32_t b = 0; b < 8; ++b) EXPECT_EQ(run.data[Offset(FpuStackOutSlots) + 8 * k + b], FpuFillByte);
  EXPECT_EQ(run.data[Offset(FpuMemorySlot)], FpuFillByte);
}

// A row whose values leave the normal range on the CPU would compare
// denormals or infinities, which the emulation handles differently by
// design: the domains must keep every row inside it.
void CheckRowsStayNormal(std::span<const FpuForm> rows) {
  for (const FpuForm& form : rows) {
    std::mt19937_64 random(FpuSeed());
    uint32_t end = WriteSequence(form);
    for (uint32_t i = 0; i < 500; ++i) {
      FpuCase c = GenerateCase(form, i, random);
      if (form.excluded != nullptr && form.excluded(c) != nullptr) continue;
      PrepareData(c);
      std::string range = OutsideNormalRange(form, RunFpuNative(end));
      ASSERT_EQ(range, "") << "case " << i << ":\n" << DescribeCase(c);
    }
  }
}

TEST_F(FpuHarness, ArithmeticRowsStayNormal) { CheckRowsStayNormal(ArithmeticForms); }
TEST_F(FpuHarness, TransferRowsStayNormal) { CheckRowsStayNormal(TransferForms); }
TEST_F(FpuHarness, CompareRowsStayNormal) { CheckRowsStayNormal(CompareForms); }

}  // namespace
