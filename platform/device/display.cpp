// The framebuffer behind the screen's device contexts.
#include "platform/device/display.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/standard_error.h"

namespace {

// Holds one screen, made on demand, and an optional copy of its pixels. Display makes it on first
// use through MakeFromEnvironment, which settles the size and hands it to ResetDisplay; if
// ResetDisplay was called earlier, TARN_SCREEN is not read. The Framebuffer structs only point
// into the vectors beside them, so whatever changes a vector must then set its struct again.
constexpr uint32_t White = 0x00FFFFFF;

struct Screen {
  std::vector<uint32_t> pixels;
  Framebuffer framebuffer{nullptr, 0, 0};
  bool made = false;
  std::vector<uint32_t> lastPixels;
  Framebuffer lastFrame{nullptr, 0, 0};
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// Leaves cursor on the first character that is not a digit, which ParseScreenSize then checks.
bool ParseSide(const char*& cursor, int& side) {
  long value = 0;
  const char* start = cursor;
  while (*cursor >= '0' && *cursor <= '9') {
    value = value * 10 + (*cursor - '0');
    // Tested after each digit, so value cannot overflow however long the text is: "8193" fails at
    // its fourth digit.
    if (value > MaxScreenSide) return false;
    ++cursor;
  }
  side = static_cast<int>(value);
  return cursor != start && value >= 1;
}

void MakeFromEnvironment() {
  int width = DefaultScreenWidth;
  int height = DefaultScreenHeight;
  const char* text = std::getenv("TARN_SCREEN");
  if (text != nullptr && !ParseScreenSize(text, width, height)) {
    WriteToStandardError("tarn: TARN_SCREEN=\"" + std::string(text) + "\" is not WIDTHxHEIGHT (1 to " +
                         std::to_string(MaxScreenSide) + " each); the screen is " + std::to_string(DefaultScreenWidth) +
                         "x" + std::to_string(DefaultScreenHeight) + "\n");
    width = DefaultScreenWidth;
    height = DefaultScreenHeight;
  }
  ResetDisplay(width, height);
}

}  // namespace

bool ParseScreenSize(const char* text, int& width, int& height) {
  if (text == nullptr) return false;
  int w = 0;
  int h = 0;
  const char* cursor = text;
  if (!ParseSide(cursor, w) || (*cursor != 'x' && *cursor != 'X')) return false;
  ++cursor;
  if (!ParseSide(cursor, h) || *cursor != 0) return false;
  width = w;
  height = h;
  return true;
}

void ResetDisplay(int width, int height) {
  Screen& screen = TheScreen();
  // The assignment may move the pixels, so a pixel pointer taken before this call must not be used
  // after it.
  screen.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), White);
  screen.framebuffer = Framebuffer{screen.pixels.data(), width, height};
  screen.made = true;
  ForgetLastFrame();
}

Framebuffer& Display() {
  Screen& screen = TheScreen();
  if (!screen.made) MakeFromEnvironment();
  return screen.framebuffer;
}

int ScreenWidth() { return Display().width; }
int ScreenHeight() { return Display().height; }

void KeepLastFrame() {
  // Display comes first because it may still have to make the screen, which fills the pixels
  // copied below.
  const Framebuffer& screen = Display();
  Screen& kept = TheScreen();
  kept.lastPixels = kept.pixels;
  kept.lastFrame = Framebuffer{kept.lastPixels.data(), screen.width, screen.height};
}

void ForgetLastFrame() {
  Screen& screen = TheScreen();
  screen.lastPixels.clear();
  screen.lastFrame = Framebuffer{nullptr, 0, 0};
}

const Framebuffer& LastFrame() {
  const Screen& screen = TheScreen();
  return screen.lastFrame.pixels != nullptr ? screen.lastFrame : Display();
}
