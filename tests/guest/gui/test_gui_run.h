// Running a guest GUI program headless under the real tarn binary, from a
// fresh folder, on a frozen virtual clock: its standard error, its exit
// status and the screenshot its script takes.
#ifndef TARN_TESTS_GUEST_GUI_TEST_GUI_RUN_H
#define TARN_TESTS_GUEST_GUI_TEST_GUI_RUN_H

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "child_process.h"
#include "temp_dir.h"

namespace gui_run {

constexpr int TimeLimitSeconds = 60;

using TarnRun = test_support::ChildRun;

inline TarnRun RunTarn(const std::string& image, const std::string& folder, const std::string& script) {
  test_support::ChildOptions options;
  options.folder = folder;
  options.unset = {"TARN_COUNT_INSTRUCTIONS", "TARN_SCREENSHOT", "TARN_SCREEN", "TARN_LINGER"};
  // clang-format off
  options.set = {
      // Timers and waits then fall on the same virtual milliseconds every run.
      {"TARN_CLOCK_FROZEN", "1"},
      {"TARN_CLOCK", "2024-03-01T12:00:00Z"},
      {"TARN_WINDOWS_DIR", TARN_STUB_FOLDER},
      {"TARN_INPUT", script},
      // What a program keeps goes to its own folder, never the user's.
      {"TARN_REGISTRY", folder + "/registry"},
      {"TARN_PROFILE_DIR", folder + "/profile"},
  };
  // clang-format on
  options.timeout = std::chrono::seconds(TimeLimitSeconds);
  return test_support::RunChild(TARN_BINARY, {image}, options);
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // 0xRRGGBB; 0xFF000000 outside the screen, so a bad probe never reads past the image.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;
    const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

inline Screenshot ReadPng(const std::string& path) {
  Screenshot shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &shot.width, &shot.height, &channels, 3);
  if (data == nullptr) return shot;
  shot.rgb.assign(data, data + 3 * shot.width * shot.height);
  stbi_image_free(data);
  return shot;
}

// A COLORREF (0x00BBGGRR) as the screenshot's 0xRRGGBB.
constexpr uint32_t FromColorRef(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class GuestProgram : public ::testing::Test {
 protected:
  // Runs programs/NAME.exe with programs/NAME.script.
  TarnRun Run(const std::string& program) {
    return RunTarn(std::string(TARN_GUI_PROGRAMS) + "/" + program + ".exe", folder,
                   std::string(TARN_GUI_SOURCES) + "/" + program + ".script");
  }
  Screenshot Shot(const std::string& file) { return ReadPng(folder + "/" + file); }
  test_support::TempDir dir{"tarn-gui"};
  const std::string folder = dir.path;
};

inline void ExpectInOrder(const std::string& text, std::initializer_list<const char*> lines) {
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: \"" << line << "\"\n" << text;
    if (found != std::string::npos) at = found + std::strlen(line);
  }
}

// The number after "KEY " in the output (decimal, or hexadecimal with 0x), or -1.
inline long NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + " ");
  if (at == std::string::npos) return -1;
  return std::strtol(text.c_str() + at + key.size() + 1, nullptr, 0);
}

// Screenshot colours (0xRRGGBB).
namespace colours {
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF,
                   Yellow = 0xFFFF00, Magenta = 0xFF00FF, Cyan = 0x00FFFF;
}  // namespace colours

// A pixel a test expects, in the client coordinates of a guest window whose
// client (0, 0) is screen (ClientLeft, ClientTop).
constexpr int ClientLeft = 10, ClientTop = 30;
struct Probe {
  int x, y;  // client coordinates
  uint32_t rgb;
  const char* what;
};

// `left` and `top`: where the client starts on the screen, for a window with
// more frame (a caption, a menu bar).
template <size_t N>
void ExpectProbes(const Screenshot& shot, const Probe (&probes)[N], int left = ClientLeft, int top = ClientTop) {
  for (const Probe& probe : probes)
    EXPECT_EQ(shot.At(probe.x + left, probe.y + top), probe.rgb)
        << probe.what << " at client " << probe.x << "," << probe.y;
}

}  // namespace gui_run

#endif
