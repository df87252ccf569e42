// The service tables as a whole, and the rows that make no host call.
#include "bridge/service_rows.h"
#include "service_fixture.h"

namespace {

TEST(ServiceTables, EveryRowIsInItsRangeAndNoNumberHasTwo) {
  EXPECT_TRUE(WindowServiceIndex().misplaced.empty())
      << "window rows, first misplaced: " << WindowServiceIndex().misplaced.front();
  EXPECT_TRUE(SystemServiceIndex().misplaced.empty())
      << "system rows, first misplaced: 0x" << std::hex << SystemServiceIndex().misplaced.front();
  EXPECT_TRUE(RuntimeServiceIndex().misplaced.empty())
      << "runtime rows, first misplaced: 0x" << std::hex << RuntimeServiceIndex().misplaced.front();
}

TEST(ServiceTables, EverySystemNumberHasARow) {
  for (uint32_t number = 0x10001; number <= 0x1003E; ++number) {
    const ServiceRow* row = FindServiceRow(SystemServiceIndex(), number);
    ASSERT_NE(row, nullptr) << "0x" << std::hex << number;
    EXPECT_EQ(row->number, number);
  }
}

struct FixedCase {
  uint32_t number;
  bool writesEax;
  uint32_t eax;
};

// Every number without a host call; "unchanged" rows must not touch EAX.
// clang-format off
constexpr FixedCase Fixed[] = {
    {15, true, 0},      {24, false, 0},     {26, true, 0},      {28, true, 0},      {30, true, 0},
    {32, true, 0},      {37, true, 0},      {38, true, 0},      {39, true, 0},      {40, true, 0},
    {43, true, 0},      {49, false, 0},     {52, false, 0},     {53, false, 0},     {57, true, 0},
    {58, true, 0},      {59, true, 0},      {72, true, 1},      {73, true, 1},      {77, true, 0},
    {78, true, 0},      {79, true, 0},
    {0x10001, true, 0x8004}, {0x1000B, true, 0x42}, {0x1000C, true, 0x41}, {0x1001E, true, 0},
    {0x1001F, true, 0xFFFFFFFF}, {0x10023, true, 1}, {0x10031, true, 0}, {0x10032, true, 0},
    {0x10033, false, 0}, {0x10035, false, 0}, {0x10036, false, 0}, {0x10037, false, 0},
    {0x1003A, false, 0},
};
// clang-format on

using FixedServices = ServiceTest;

TEST_F(FixedServices, GiveTheirValueOrLeaveEaxAlone) {
  for (const FixedCase& row : Fixed) {
    const uint32_t eax = Call(row.number, {0x11111111, 0x22222222});
    EXPECT_EQ(eax, row.writesEax ? row.eax : EaxMarker)
        << "service " << row.number << " (0x" << std::hex << row.number << ")";
  }
}

TEST_F(FixedServices, CommandLineAndEnvironmentAreSeparateEmptyStrings) {
  const uint32_t narrow = Call(0x10013, {});
  const uint32_t wide = Call(0x10024, {});
  const uint32_t environment = Call(0x10014, {});
  EXPECT_EQ(narrow, wide);
  EXPECT_NE(environment, narrow);
  for (uint32_t at : {narrow, environment}) EXPECT_EQ(MemRead32(at), 0u);
}

}  // namespace
