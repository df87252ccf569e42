// The services that do more than pass their slots on.
#include <climits>

#include "platform/winapi.h"
#include "service_fixture.h"

namespace {

using CompositeServices = ServiceTest;

struct MulDivCase {
  uint32_t a, b, divisor, quotient;
  const char* why;
};

// clang-format off
constexpr MulDivCase MulDivs[] = {
    {6, 7, 2, 21, "plain"},
    {0x10000, 0x10000, 1, 0, "the product wraps at 32 bits, it is not widened"},
    {0x80000000, 1, 0xFFFFFFFF, 0x80000000, "INT_MIN / -1: the low half of 2^31"},
    {7, 1, 2, 3, "truncated, not rounded"},
    {static_cast<uint32_t>(-7), 1, 2, static_cast<uint32_t>(-3), "truncated toward zero"},
    {5, 5, 0, 0xFFFFFFFF, "a divisor of 0 gives -1"},
    {0, 5, 0, 0xFFFFFFFF, "even for a product of 0"},
};
// clang-format on

TEST_F(CompositeServices, MulDivWrapsTheProductAndTruncatesTheQuotient) {
  for (const MulDivCase& row : MulDivs) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(Call(0x1002C, {row.a, row.b, row.divisor}), row.quotient);
  }
}

TEST_F(CompositeServices, OptionsQueryAnswersOnlyItsExactName) {
  char16_t value[16];
  std::fill(std::begin(value), std::end(value), u'#');
  EXPECT_EQ(Call(0x10034, {0xAAAA, G(u"Options"), 0xBBBB, G(value)}), 1u);
  EXPECT_EQ(std::u16string(value), u"1,0,0,0,0,0");
  EXPECT_EQ(value[12], u'#') << "wrote past the terminator";

  for (const char16_t* other : {u"options", u"Options2", u"Option", u""}) {
    std::fill(std::begin(value), std::end(value), u'#');
    EXPECT_EQ(Call(0x10034, {0, G(other), 0, G(value)}), 0u);
    EXPECT_EQ(value[0], u'#') << "copied for another name";
  }
  EXPECT_EQ(Call(0x10034, {0, 0, 0, G(value)}), 0u) << "a null name matches nothing";
}

TEST_F(CompositeServices, StartupRecordShowsTheWindowAndIsOtherwiseEmpty) {
  for (uint32_t number : {0x10026u, 0x10027u}) {
    uint8_t record[72];
    std::memset(record, 0xCC, sizeof record);
    EXPECT_EQ(Call(number, {G(record)}), EaxMarker);
    for (uint32_t i = 0; i < 68; ++i) {
      const uint8_t expected = i == 44 ? 1 : i == 48 ? 5 : 0;
      EXPECT_EQ(record[i], expected) << "byte " << i;
    }
    EXPECT_EQ(record[68], 0xCC) << "wrote past the record";
  }
}

TEST_F(CompositeServices, HeapServicesFixOptionsAndFlagsAtZero) {
  const uint32_t heap = Call(0x10002, {0xFFFFFFFF, 0, 0});  // any options: still a heap
  ASSERT_NE(heap, 0u);
  const uint32_t block = Call(0x10003, {heap, HEAP_ZERO_MEMORY, 100});
  ASSERT_NE(block, 0u);
  EXPECT_EQ(MemRead32(block), 0u);
  // Flags in slot 2 are not read: a wild value still frees.
  EXPECT_EQ(Call(0x10004, {heap, 0xFFFFFFFF, block}), 1u);
  EXPECT_EQ(Call(0x10004, {heap, 0, block}), 0u) << "a second free of the same block";
  EXPECT_EQ(Call(0x10006, {}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Call(0x10005, {heap}), 1u);
}

TEST_F(CompositeServices, StringCallsRefuseNullText) {
  char buffer[16] = "ab";
  EXPECT_EQ(Call(0x10015, {0}), 0u);
  EXPECT_EQ(Call(0x10016, {0}), 0u);
  EXPECT_EQ(Call(0x10017, {G(buffer), 0}), 0u);
  EXPECT_EQ(Call(0x10019, {0, G("x")}), 0u);
  EXPECT_STREQ(buffer, "ab");

  EXPECT_EQ(Call(0x10017, {G(buffer), G("cd")}), G(buffer));
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(Call(0x10015, {G(buffer)}), 4u);
  char16_t wide[16] = u"x";
  EXPECT_EQ(Call(0x1001A, {G(wide), G(u"\u20ACy")}), G(wide));
  EXPECT_EQ(Call(0x10018, {G(wide), G(u"z")}), G(wide));
  EXPECT_EQ(std::u16string(wide), u"\u20ACyz");
  EXPECT_EQ(Call(0x10016, {G(wide)}), 3u);
}

TEST_F(CompositeServices, StringTypesIgnoreTheGuestLocale) {
  WORD types[4] = {};
  // Slot 1 is the information type: there is no locale slot.
  EXPECT_EQ(Call(0x10022, {CT_CTYPE1, G(u"a1 "), 3, G(types)}), 1u);
  EXPECT_NE(types[0] & C1_LOWER, 0);
  EXPECT_NE(types[1] & C1_DIGIT, 0);
  EXPECT_NE(types[2] & C1_SPACE, 0);
}

}  // namespace
