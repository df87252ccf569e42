// A private X server (Xvfb) for the live window's tests, the tools that act
// on it as a user would (xdotool for the pointer and keys, xwd for a
// picture of a window), and tarn started in the background on it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace x_session {

// The X server, started once per test program; stopped at exit.
struct XServer {
  std::string display;  // ":N"; empty when none could be started
  std::string why;      // what was missing, when empty
};
const XServer& TheXServer();

// An image of 0x00RRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// tarn on `image` in the background, live on the X server.
struct LiveRun {
  pid_t pid = -1;
  std::string window;  // the X window's id, once it is there
  std::string folder;
  int status = -1;
};

// Starts tarn with TARN_DISPLAY=window on the server, in `folder`, and
// waits for its window (false when none came in time).
bool StartLive(LiveRun& run, const std::string& image, const std::string& folder,
               const std::vector<std::pair<std::string, std::string>>& settings);
// Waits for the run to end (false when it did not within `seconds`; it is
// then killed), with its exit status in run.status.
bool WaitForEnd(LiveRun& run, int seconds);

// xdotool with these words, on the server; false when it failed.
bool Xdotool(const std::vector<std::string>& words);
// The window as xwd sees it; empty when it could not be read.
Picture CaptureWindow(const std::string& window);
// Asks the window to close, as a window manager's close box does
// (WM_DELETE_WINDOW); false when the server could not be reached.
bool CloseWindow(const std::string& window);

Picture ReadPng(const std::string& path);

}  // namespace x_session
