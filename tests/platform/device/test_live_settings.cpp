// The live window's two settings, read without opening anything.
#include <gtest/gtest.h>

#include "platform/device/live_window.h"

namespace {

TEST(LiveSettings, TarnDisplayIsHeadlessWindowOrTheDefault) {
  struct Case {
    const char* text;
    bool ok;
    DisplayChoice choice;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr,    true,  DisplayChoice::Default},   // unset: a window when there is a desktop
      {"",         true,  DisplayChoice::Default},
      {"headless", true,  DisplayChoice::Headless},
      {"window",   true,  DisplayChoice::Window},
      {"Window",   false, DisplayChoice::Default},   // the words as written
      {"sdl",      false, DisplayChoice::Default},
  };
  // clang-format on
  for (const Case& c : cases) {
    DisplayChoice choice = DisplayChoice::Default;
    EXPECT_EQ(ParseDisplayChoice(c.text, choice), c.ok) << (c.text ? c.text : "(unset)");
    if (c.ok) {
      EXPECT_EQ(choice, c.choice) << (c.text ? c.text : "(unset)");
    }
  }
}

TEST(LiveSettings, TarnScaleIsAWholeNumberFromOneToEight) {
  struct Case {
    const char* text;
    bool ok;
    int scale;
  };
  // clang-format off
  const Case cases[] = {
      {"1", true, 1}, {"2", true, 2}, {"8", true, 8},
      {"0", false, 0}, {"9", false, 0}, {"10", false, 0}, {"2.5", false, 0}, {"-2", false, 0}, {"", false, 0},
      {nullptr, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    int scale = -1;
    EXPECT_EQ(ParseDisplayScale(c.text, scale), c.ok) << (c.text ? c.text : "(unset)");
    EXPECT_EQ(scale, c.ok ? c.scale : -1) << (c.text ? c.text : "(unset)") << ": untouched on failure";
  }
}

}  // namespace
