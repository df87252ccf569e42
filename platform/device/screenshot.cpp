// PNG output through stb_image_write, the one file that holds its code.
#include "platform/device/screenshot.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/display.h"
#include "platform/kernel/standard_error.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

bool WriteScreenshot(const char* path) { return WriteFrame(path, Display()); }

bool WriteFrame(const char* path, const Framebuffer& screen) {
  if (path == nullptr || path[0] == 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height) * 3);
  for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
    const uint32_t pixel = screen.pixels[i];
    rgb[i * 3 + 0] = static_cast<uint8_t>(pixel >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixel);
  }
  return stbi_write_png(path, screen.width, screen.height, 3, rgb.data(), screen.width * 3) != 0;
}

void WriteScreenshotAtExit() {
  static bool written = false;
  if (written) return;
  written = true;
  const char* path = std::getenv("TARN_SCREENSHOT");
  if (path == nullptr || path[0] == 0) return;
  if (WriteFrame(path, LastFrame())) {
    WriteToStandardError("tarn: screenshot written to " + std::string(path) + "\n");
  } else {
    WriteToStandardError("tarn: cannot write the screenshot to " + std::string(path) + "\n");
  }
}
