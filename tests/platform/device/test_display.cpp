#include <gtest/gtest.h>

#include "platform/device/display.h"

namespace {

TEST(Display, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // clang-format off
  const Case cases[] = {
      {"240x320", true, 240, 320}, {"640X480", true, 640, 480}, {"1x1", true, 1, 1},
      {"8192x8192", true, 8192, 8192}, {"8193x10", false, 0, 0}, {"0x10", false, 0, 0},
      {"10x", false, 0, 0},        {"x10", false, 0, 0},        {"10x10x", false, 0, 0},
      {"-10x10", false, 0, 0},     {" 10x10", false, 0, 0},     {"", false, 0, 0},
      {"99999999999x1", false, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    int width = -1;
    int height = -1;
    EXPECT_EQ(ParseScreenSize(c.text, width, height), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(width, c.width) << c.text;
      EXPECT_EQ(height, c.height) << c.text;
    } else {
      EXPECT_EQ(width, -1) << c.text << ": untouched on failure";
    }
  }
  int w = 0, h = 0;
  EXPECT_FALSE(ParseScreenSize(nullptr, w, h));
}

}  // namespace
