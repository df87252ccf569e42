// The rows of services 1 to 81 that need no window: rectangles, formatting
// with the argument list in the slots, and string loading.
#include "loader/guest_module.h"
#include "service_fixture.h"

namespace {

using WindowRows = ServiceTest;

TEST_F(WindowRows, RectanglesWorkOnTheGuestRecord) {
  int32_t r[4] = {};
  EXPECT_EQ(Call(12, {G(r), 10, 20, 30, 40}), 1u);
  EXPECT_EQ(Call(10, {G(r), static_cast<uint32_t>(-5), 2}), 1u);
  EXPECT_EQ(Call(11, {G(r), 1, static_cast<uint32_t>(-1)}), 1u);
  const int32_t expected[4] = {4, 23, 26, 41};
  EXPECT_EQ(std::memcmp(r, expected, sizeof r), 0) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
  // The point by value: x in slot 2, y in slot 3.
  EXPECT_EQ(Call(62, {G(r), 4, 23}), 1u);
  EXPECT_EQ(Call(62, {G(r), 26, 23}), 0u);
  EXPECT_EQ(Call(62, {G(r), 4, 41}), 0u);
  EXPECT_EQ(Call(12, {0, 1, 2, 3, 4}), 0u);
}

TEST_F(WindowRows, FormattingTakesTheArgumentsFromSlotThreeOn) {
  char16_t wide[64];
  EXPECT_EQ(Call(13, {G(wide), G(u"%d|%s|%x"), static_cast<uint32_t>(-12), G(u"ok"), 0xBEEF}), 11u);
  EXPECT_EQ(std::u16string(wide), u"-12|ok|beef");

  char narrow[64];
  double half = 2.5;
  uint32_t words[2];
  std::memcpy(words, &half, sizeof words);
  // A double takes two slots, low word first.
  EXPECT_EQ(Call(68, {G(narrow), G("%.2f %s %d"), words[0], words[1], G("x"), 7}), 8u);
  EXPECT_STREQ(narrow, "2.50 x 7");
}

TEST_F(WindowRows, StringLoadingNeedsARegisteredModule) {
  GuestModule main;
  main.imageBase = 0x00400000;  // its handle; nothing is mapped there
  char narrow[8] = "#######";
  char16_t wide[8] = u"#######";
  for (uint32_t module : {0u, 0x00123450u}) {
    EXPECT_EQ(Call(41, {module, 1, G(wide), 8}), 0u);
    EXPECT_EQ(Call(71, {module, 1, G(narrow), 8}), 0u);
    EXPECT_EQ(wide[0], u'#') << "a null or unknown module leaves the buffer alone";
    EXPECT_EQ(narrow[0], '#');
  }
  // The main module has no resources: an empty string and 0.
  EXPECT_EQ(Call(41, {main.imageBase, 1, G(wide), 8}), 0u);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(Call(71, {main.imageBase, 1, G(narrow), 8}), 0u);
  EXPECT_EQ(narrow[0], 0);
}

}  // namespace
