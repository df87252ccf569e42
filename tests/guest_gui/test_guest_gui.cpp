// Guest GUI programs under the real tarn binary, headless, each from a fresh
// temporary folder with an input script: what their window procedures
// report on standard error, and the pixels of the screenshot they take.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "child_process.h"

namespace {

constexpr int TimeLimitSeconds = 120;

using TarnRun = test_support::ChildRun;

// Clears the listed variables so that settings in the caller's environment cannot change the
// outcome, then passes the script's path through TARN_INPUT. The image is the only argument.
TarnRun RunTarn(const std::string& image, const std::string& folder, const std::string& script) {
  test_support::ChildOptions options;
  options.folder = folder;
  options.unset = {"TARN_COUNT_INSTRUCTIONS", "TARN_SCREENSHOT", "TARN_SCREEN"};
  options.set = {{"TARN_WINDOWS_DIR", TARN_STUB_FOLDER}, {"TARN_INPUT", script}};
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // Pixels lie row by row, three bytes each: in a 240-wide picture (150, 60) starts at byte 3 *
  // (60 * 240 + 150) = 43650. The result is 0xRRGGBB. There is no bounds check, so callers first
  // make sure that the picture was read and covers the point.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

// A file that cannot be read gives an empty picture of width 0, which the caller's check of the
// width catches before any pixel is looked up.
Screenshot ReadPng(const std::string& path) {
  Screenshot shot;
  int channels = 0;
  // The last argument makes the decoder deliver three bytes a pixel whatever the file holds;
  // `channels` receives the file's own count and is not used.
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return shot;
  shot.rgb.assign(data, data + 3 * shot.width * shot.height);
  stbi_image_free(data);
  return shot;
}

class GuestGui : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/tarn-gui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  TarnRun Run(const std::string& program) {
    return RunTarn(std::string(TARN_GUI_PROGRAMS) + "/" + program + ".exe", folder,
                   std::string(TARN_GUI_SOURCES) + "/" + program + ".script");
  }
  std::string folder;
};

// Other text may stand between the lines. Each search starts after the previous match, so a line
// listed twice must occur twice. A missing line leaves the position alone, and the rest are still
// checked.
void ExpectInOrder(const std::string& text, std::initializer_list<const char*> lines) {
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: \"" << line << "\"\n" << text;
    if (found != std::string::npos) at = found + std::strlen(line);
  }
}

TEST_F(GuestGui, AGuestWindowSeesItsMessagesInOrderAndPaintsWhatItWasTold) {
  const TarnRun run = Run("gui");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.errors, {
      "registered 1, record changed 1 1 1\n",
      "second registration 0\n",
      "window at 10,30\n",       // a window of the program's class
      "button at 30,180\n",      // a host button where asked, in the window's client area
      "nested 42\n",             // SendMessageW from inside a window procedure
      "wndproc is ours 1\n",
      "replaced 1, now 99\n",
      "button wndproc 0 error 5\n",
      "timer 1 tick 1\n",
      "timer 1 tick 2\n",
      "timerproc 2 message 113 same window 1\n",
      "timer 1 tick 3\n",
      "timerproc 2 message 113 same window 1\n",
      "char h\n",
      "char i\n",
      "command 7 code 0\n",
      "done\n",
  });
  EXPECT_EQ(run.errors.find("tick 4"), std::string::npos) << "a killed timer fires no more";
  const Screenshot shot = ReadPng(folder + "/gui.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  EXPECT_EQ(shot.At(150, 60), 0x00A000u) << "repainted green after the tap";
  // The window starts at 10,30, so its last column is 10 + 200 - 1 = 209 and its last row 30 + 200
  // - 1 = 229. Columns 210 and 9 are the first ones outside.
  EXPECT_EQ(shot.At(209, 229), 0x00A000u) << "the last pixel of the 200x200 window";
  EXPECT_NE(shot.At(210, 60), 0x00A000u) << "nothing right of the window";
  EXPECT_NE(shot.At(9, 60), 0x00A000u);
}

}  // namespace
